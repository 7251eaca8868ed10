#include "platform/device/MailCompose.h"

#include "platform/device/Process.h"

#include <cerrno>
#include <vector>

namespace device {

SystemError ComposeMail(const MailDraft& draft, std::chrono::milliseconds answerWait)
{
    // The texts are UTF-8 whatever the locale says.
    std::vector<std::string> arguments{"--utf8"};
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
    const ProgramStart start = StartHostProgram("xdg-email", arguments);
    if (!start)
        return start.error;
    const std::optional<int> exitCode = WaitForProgramEnd(start.pid, answerWait);
    if (exitCode && *exitCode != 0)
        return MakeError(EIO, "xdg-email ended with code " + std::to_string(*exitCode));
    return {};
}

} // namespace device
