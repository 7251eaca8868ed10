#include "platform/device/DeviceRoot.h"

#include "platform/device/TextEncoding.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace device {
namespace {

// Folds A to Z only; other letters match only when their bytes are equal.
char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

// The entry of `folder` whose name equals `name` ignoring case; the exact name wins.
std::string MatchingEntry(const std::filesystem::path& folder, const std::string& name)
{
    std::error_code ec;
    // Tried first because a case-sensitive host can hold both a.wav and A.wav, and the scan below
    // would return whichever the directory lists first.
    if (std::filesystem::exists(folder / name, ec)) {
        return name;
    }
    // A folder that is missing or unreadable sets ec and ends the loop, so the name comes back as
    // written. That is how a path with several new names is built.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (SameNameIgnoringCase(entry, name)) {
            return entry;
        }
    }
    return name;
}

std::optional<std::filesystem::path> HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home == '/') {
        return std::filesystem::path(home);
    }
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir == '/') {
        return std::filesystem::path(entry->pw_dir);
    }
    return std::nullopt;
}

} // namespace

DeviceRoot::DeviceRoot(std::filesystem::path hostFolder) : m_hostFolder(std::move(hostFolder))
{
}

void DeviceRoot::NameInEnvironment() const
{
    setenv(kDeviceRootVariable, m_hostFolder.c_str(), 1);
}

std::optional<DeviceRoot> DeviceRoot::FromEnvironment(SystemError* error)
{
    if (const char* root = std::getenv(kDeviceRootVariable); root && *root) {
        // A relative value is fixed against the current folder now, so a later change of that
        // folder does not move the root.
        return DeviceRoot(std::filesystem::absolute(root));
    }
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
        return DeviceRoot(std::filesystem::path(data) / "jexto" / "device");
    }
    if (auto home = HomeFolder()) {
        return DeviceRoot(*home / ".local" / "share" / "jexto" / "device");
    }
    if (error) {
        *error = MakeError(ENOENT, std::string("no device root: set ") + kDeviceRootVariable);
    }
    return std::nullopt;
}

std::optional<std::u16string> DeviceRoot::ToDevicePath(const std::filesystem::path& hostPath) const
{
    std::error_code ec;
    // Links and ".." are resolved on both sides before comparing, so a link below the root counts
    // by its target, and a root that is itself reached through a link still matches.
    const auto file = std::filesystem::weakly_canonical(hostPath, ec);
    if (ec)
        return std::nullopt;
    const auto root = std::filesystem::weakly_canonical(m_hostFolder, ec);
    if (ec)
        return std::nullopt;
    const auto relative = file.lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..")
        return std::nullopt;
    std::u16string devicePath;
    // The root itself gives a single ".", which is skipped; the path stays empty and the result is
    // nullopt.
    for (const auto& name : relative) {
        if (name == ".")
            continue;
        devicePath += u'\\';
        devicePath += ToUtf16(name.string());
    }
    return devicePath.empty() ? std::nullopt : std::optional<std::u16string>(devicePath);
}

std::optional<std::filesystem::path> DeviceRoot::ToHostPath(std::u16string_view devicePath) const
{
    const std::string path = ToUtf8(devicePath);
    if (!path.empty() && path.front() == '/') {
        return std::nullopt; // a host-absolute path
    }
    if (path.find(':') != std::string::npos || path.find('\0') != std::string::npos) {
        return std::nullopt; // a drive or stream name; no device path holds one
    }
    std::filesystem::path host = m_hostFolder;
    size_t start = 0;
    // An empty name comes from a leading, doubled or trailing separator and is dropped:
    // "\a\.\b\\c\" gives a/b/c. With "<=" an empty path still passes once and yields the root.
    while (start <= path.size()) {
        size_t end = path.find_first_of("\\/", start);
        if (end == std::string::npos) {
            end = path.size();
        }
        const std::string name = path.substr(start, end - start);
        if (name == "..") {
            return std::nullopt;
        }
        if (!name.empty() && name != ".") {
            // The name holds no separator here, so "/=" appends it and cannot replace the path
            // built so far.
            host /= MatchingEntry(host, name);
        }
        start = end + 1;
    }
    return host;
}

std::filesystem::path DeviceRoot::SystemFile(std::string_view name) const
{
    return m_hostFolder / kSystemFolderName / std::string(name);
}

bool DeviceRoot::HoldsDevice() const
{
    std::error_code ec;
    return std::filesystem::is_directory(m_hostFolder / kSystemFolderName, ec);
}

} // namespace device
