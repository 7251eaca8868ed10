#include "platform/device/Shortcut.h"

#include "platform/device/TextEncoding.h"

#include <cerrno>
#include <fstream>
#include <iterator>

namespace device {
namespace {

// A shortcut is one short line; anything longer is no shortcut of the device.
constexpr std::size_t kLargestShortcut = 1024;
constexpr char16_t kShortcutExtension[] = u".lnk";

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view TrimSpaces(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

} // namespace

bool IsShortcutName(std::u16string_view fileName)
{
    return fileName.size() > std::size(kShortcutExtension) - 1 &&
           EndsWithIgnoringCase(fileName, kShortcutExtension);
}

std::u16string_view ShortcutTitle(std::u16string_view fileName)
{
    return fileName.substr(0, fileName.size() - (std::size(kShortcutExtension) - 1));
}

std::string ShortcutText(std::u16string_view program)
{
    const std::string path = ToUtf8(program);
    const std::string quoted = '"' + path + '"';
    return std::to_string(quoted.size()) + "#" + quoted;
}

std::optional<ShortcutCommand> ParseShortcut(std::string_view text)
{
    const std::size_t hash = text.find('#');
    if (hash == 0 || hash == std::string_view::npos)
        return std::nullopt;
    for (char c : text.substr(0, hash)) {
        if (!IsDigit(c))
            return std::nullopt;
    }
    const std::string_view command = TrimSpaces(text.substr(hash + 1));
    std::string_view program;
    std::string_view arguments;
    if (command.starts_with('"')) {
        const std::size_t close = command.find('"', 1);
        if (close == std::string_view::npos)
            return std::nullopt;
        program = command.substr(1, close - 1);
        arguments = command.substr(close + 1);
    } else {
        const std::size_t space = command.find(' ');
        program = command.substr(0, space);
        arguments = space == std::string_view::npos ? std::string_view() : command.substr(space);
    }
    if (program.empty() || program.find('\n') != std::string_view::npos)
        return std::nullopt;
    return ShortcutCommand{ToUtf16(program), ToUtf16(TrimSpaces(arguments))};
}

ProgramStart StartShortcut(const DeviceRoot& root, std::u16string_view devicePath)
{
    ProgramStart failed;
    const auto file = root.ToHostPath(devicePath);
    if (!file) {
        failed.error = MakeError(EINVAL, "the shortcut lies outside the device");
        return failed;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        failed.error = ErrorFromErrno(ENOENT);
        return failed;
    }
    std::string text(kLargestShortcut + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    const auto command =
        text.size() <= kLargestShortcut ? ParseShortcut(text) : std::optional<ShortcutCommand>();
    if (!command) {
        failed.error = MakeError(EINVAL, "the shortcut does not name a program");
        return failed;
    }
    return StartProgram(root, command->program, command->arguments);
}

} // namespace device
