#pragma once
// A stand-in for the desktop's xdg-email, first on PATH while it lives: it records the arguments it
// was started with and ends with the exit code asked for, so a test sees what a compose call
// handed over and how a missing or refusing mail program is taken. A held stand-in keeps running
// after it recorded its arguments until the test releases it (or the stand-in goes).

#include "platform/testsupport/TestFolder.h"

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class MailStandIn {
public:
    // exitCode 3 is xdg-email's own answer when no mail program can be found.
    explicit MailStandIn(int exitCode = 0, bool held = false);
    ~MailStandIn();
    MailStandIn(const MailStandIn&) = delete;
    MailStandIn& operator=(const MailStandIn&) = delete;

    // Lets a held stand-in end.
    void Release() const;
    // The arguments of the last start; none before the first.
    std::optional<std::vector<std::string>> Arguments() const;
    // PATH as this stand-in set it, for programs started with an environment of their own.
    std::string Path() const;

private:
    TestFolder m_folder;
    std::optional<std::string> m_oldPath;
};

// PATH without any stand-in: only folders that hold no xdg-email, so no mail program is found.
std::string PathWithoutMailProgram();

} // namespace testsupport
