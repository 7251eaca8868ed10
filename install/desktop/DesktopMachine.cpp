/*
 * Maps desktop paths on drive C to host paths below one folder, named by an environment variable,
 * and back. Both directions return nullopt for what falls outside the folder, and neither needs
 * the file to exist.
 */
#include "install/desktop/DesktopMachine.h"

#include <cstdlib>
#include <system_error>

std::optional<DesktopMachine> DesktopMachine::FromEnvironment()
{
    const char* folder = std::getenv(kDesktopRootVariable);
    if (!folder || !*folder)
        return std::nullopt;
    return DesktopMachine(std::filesystem::absolute(folder));
}

std::optional<std::filesystem::path> DesktopMachine::ToHostPath(std::string_view desktopPath) const
{
    if (desktopPath.size() < 3 || (desktopPath[0] != 'C' && desktopPath[0] != 'c') ||
        desktopPath[1] != ':' || (desktopPath[2] != '\\' && desktopPath[2] != '/')) {
        return std::nullopt;
    }
    std::filesystem::path host = m_hostFolder;
    size_t start = 3;
    while (start <= desktopPath.size()) {
        size_t end = desktopPath.find_first_of("\\/", start);
        if (end == std::string_view::npos)
            end = desktopPath.size();
        const std::string_view name = desktopPath.substr(start, end - start);
        // Refused even where it would stay inside: "C:\a\..\b" gives nullopt. Empty names and "."
        // are skipped, so "C:\a\\.\b" becomes a/b below the folder.
        if (name == "..")
            return std::nullopt;
        if (!name.empty() && name != ".")
            host /= std::string(name);
        start = end + 1;
    }
    return host;
}

std::optional<std::string>
DesktopMachine::ToDesktopPath(const std::filesystem::path& hostPath) const
{
    std::error_code ec;
    const auto file = std::filesystem::weakly_canonical(hostPath, ec);
    const auto root = std::filesystem::weakly_canonical(m_hostFolder, ec);
    if (ec)
        return std::nullopt;
    const auto relative = file.lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..")
        return std::nullopt;
    // The root itself has the relative path ".", which adds no name, so path stays "C:" and is
    // returned as "C:\".
    std::string path = "C:";
    for (const auto& name : relative) {
        if (name == ".")
            continue;
        path += '\\' + name.string();
    }
    return path.size() == 2 ? std::string("C:\\") : path;
}
