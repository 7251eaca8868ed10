/*
 * Writes a shell script named xdg-email into a temporary folder and puts that folder first on
 * PATH. The script and this object communicate through files there: the script leaves its
 * arguments, and Release creates the file that a held script waits for. The destructor restores
 * PATH.
 */
#include "platform/testsupport/MailStandIn.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace testsupport {

MailStandIn::MailStandIn(int exitCode, bool held)
{
    // The script writes to a second name and then renames it, so a reader never finds a
    // half-written record.
    const auto record = m_folder.Path() / "arguments";
    const std::string folder = m_folder.Path().string();
    // Each argument ends in a NUL byte, so line breaks and spaces in them come back as they were.
    // A held one waits for the release file, or for its folder to go with the stand-in.
    WriteFileText(m_folder.Path() / "xdg-email",
                  "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" +
                      record.string() + ".new' && mv '" + record.string() + ".new' '" +
                      record.string() + "'\n" +
                      (held ? "while [ -d '" + folder + "' ] && [ ! -e '" + folder +
                                  "/release' ]; do sleep 0.05; done\n"
                            : "") +
                      "exit " + std::to_string(exitCode) + "\n");
    // The file must be executable to be started through PATH.
    std::filesystem::permissions(m_folder.Path() / "xdg-email", std::filesystem::perms::owner_all);
    if (const char* path = std::getenv("PATH"))
        m_oldPath = path;
    // Path() builds on m_oldPath, so the old value has to be stored first.
    setenv("PATH", Path().c_str(), 1);
}

void MailStandIn::Release() const
{
    WriteFileText(m_folder.Path() / "release", "");
}

MailStandIn::~MailStandIn()
{
    Release();
    // A PATH that was not set before is removed again, not left empty.
    if (m_oldPath)
        setenv("PATH", m_oldPath->c_str(), 1);
    else
        unsetenv("PATH");
}

std::string MailStandIn::Path() const
{
    return m_folder.Path().string() + (m_oldPath ? ":" + *m_oldPath : std::string());
}

std::optional<std::vector<std::string>> MailStandIn::Arguments() const
{
    const auto record = m_folder.Path() / "arguments";
    // No record means the script has not run; a start without arguments leaves an empty record and
    // gives an empty list.
    if (!std::filesystem::exists(record))
        return std::nullopt;
    const std::string text = ReadFileText(record);
    std::vector<std::string> arguments;
    std::string::size_type start = 0;
    // Each NUL ends one argument, so "a", NUL, NUL gives "a" and an empty argument.
    for (std::string::size_type end; (end = text.find('\0', start)) != std::string::npos;
         start = end + 1)
        arguments.push_back(text.substr(start, end - start));
    return arguments;
}

std::string PathWithoutMailProgram()
{
    const char* path = std::getenv("PATH");
    std::stringstream in(path ? path : "");
    std::string kept;
    for (std::string folder; std::getline(in, folder, ':');) {
        std::error_code ignored;
        // An empty entry stands for the current folder and is dropped too: "/a::/b" with xdg-email
        // in /b becomes "/a".
        if (folder.empty() ||
            std::filesystem::exists(std::filesystem::path(folder) / "xdg-email", ignored))
            continue;
        kept += (kept.empty() ? "" : ":") + folder;
    }
    return kept;
}

} // namespace testsupport
