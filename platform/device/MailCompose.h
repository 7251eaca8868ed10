#pragma once
// The messaging application's compose form, as this machine has it: the desktop's mail program,
// opened through xdg-email with a subject, a body and one attached file, the user choosing the
// recipient there. The program is started with an argument vector, never through a shell.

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

// How long the compose call is waited for: a mail program that is missing or refuses says so at
// once; one still running after this has taken the draft over.
inline constexpr std::chrono::milliseconds kComposeAnswerWait{3000};

// Opens the compose form; an error when xdg-email cannot be started or ends with a failure (no
// mail program is set up, the draft was refused).
SystemError ComposeMail(const MailDraft& draft,
                        std::chrono::milliseconds answerWait = kComposeAnswerWait);

} // namespace device
