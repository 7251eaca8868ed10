/*
 * Turns a mail draft into an xdg-email command line and later translates the exit code into an
 * error or success. The pid from the start is what ComposeAnswer needs.
 */
#include "platform/device/MailCompose.h"

#include <cerrno>
#include <vector>

namespace device {

ProgramStart StartComposeMail(const MailDraft& draft)
{
    // The texts are UTF-8 whatever the locale says.
    std::vector<std::string> arguments{"--utf8"};
    // Only an absent subject drops the option; an empty one is passed as an empty argument.
    if (draft.subject) {
        arguments.push_back("--subject");
        arguments.push_back(*draft.subject);
    }
    if (draft.body) {
        arguments.push_back("--body");
        arguments.push_back(*draft.body);
    }
    arguments.push_back("--attach");
    arguments.push_back(draft.attachment.string());
    return StartHostProgram("xdg-email", arguments);
}

std::optional<SystemError> ComposeAnswer(pid_t pid)
{
    // A wait of zero only looks, so a caller's loop is not held up.
    const std::optional<int> exitCode = WaitForProgramEnd(pid, std::chrono::milliseconds(0));
    if (!exitCode)
        return std::nullopt;
    if (*exitCode != 0)
        return MakeError(EIO, "xdg-email ended with code " + std::to_string(*exitCode));
    return SystemError{};
}

} // namespace device
