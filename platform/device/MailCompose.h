#pragma once
// The messaging application's compose form, as this machine has it: the desktop's mail program,
// opened through xdg-email with a subject, a body and one attached file, the user choosing the
// recipient there. The program is started with an argument vector, never through a shell, and is
// never waited for: its answer is looked at now and then by the caller's own loop.

#include "platform/device/Process.h"
#include "platform/device/SystemError.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace device {

struct MailDraft {
    std::optional<std::string> subject; // UTF-8; none leaves the subject out
    std::optional<std::string> body;
    std::filesystem::path attachment; // a file of this machine
};

// How long the answer of a compose call is looked for: a mail program that is missing or refuses
// says so at once; one still running after this has taken the draft over.
inline constexpr std::chrono::milliseconds kComposeAnswerWait{3000};

// Starts xdg-email on the draft; an error at once when it cannot be started.
ProgramStart StartComposeMail(const MailDraft& draft);

// xdg-email's answer, looked at without waiting: none while it still runs; an error when it ended
// with a failure (no mail program is set up, the draft was refused), else no error.
std::optional<SystemError> ComposeAnswer(pid_t pid);

} // namespace device
