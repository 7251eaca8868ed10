#include "platform/device/MessageBox.h"

#include "platform/device/TextEncoding.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

namespace device {
namespace {

// One record per line: caption, text, buttons, icon and default button, separated by tabs; tab,
// line break and backslash inside the texts are written as \t, \n and \\.
constexpr char kSeparator = '\t';

// Works on UTF-8 bytes: the bytes of a multi-byte character are all 0x80 or above, so none is
// mistaken for a tab or a backslash. A carriage return is escaped too, as \r.
std::string Escape(const std::u16string& text)
{
    std::string out;
    for (char c : ToUtf8(text)) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Undoes Escape from left to right, taking each backslash together with the character after it. So
// two backslashes and a t give a backslash and a t, not a tab.
std::optional<std::u16string> Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // A backslash that ends the field has nothing to escape, so the record is malformed.
        if (++i == text.size())
            return std::nullopt;
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            return std::nullopt;
        }
    }
    return ToUtf16(out);
}

// Empty fields between tabs are kept, so a box without text still has five fields. Nothing is
// added for an empty field after the last tab: "a", "b", "0", "0" and a closing tab give four
// fields, which the reader refuses.
std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, kSeparator)) {
        fields.push_back(field);
    }
    return fields;
}

// Takes exactly one digit from 0 to `limit`. With limit 3, "3" gives 3, while "4", "12" and ""
// give nullopt.
std::optional<int> SmallNumber(const std::string& text, int limit)
{
    if (text.size() != 1 || text[0] < '0' || text[0] - '0' > limit) {
        return std::nullopt;
    }
    return text[0] - '0';
}

// A writer or a take that finds the log it locked already taken opens the new one; a log taken
// again and again gives way within these tries.
constexpr int kLogOpenTries = 100;

bool IsRemoved(int fd)
{
    struct stat st {};
    return fstat(fd, &st) == 0 && st.st_nlink == 0;
}

std::optional<std::vector<MessageRequest>> ParseRecords(std::istream& in)
{
    std::vector<MessageRequest> requests;
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> fields = SplitFields(line);
        if (fields.size() != 5) {
            return std::nullopt;
        }
        auto caption = Unescape(fields[0]);
        auto text = Unescape(fields[1]);
        auto buttons = SmallNumber(fields[2], static_cast<int>(MessageButtons::YesNoCancel));
        auto icon = SmallNumber(fields[3], static_cast<int>(MessageIcon::Question));
        auto defaultButton = SmallNumber(fields[4], 9);
        if (!caption || !text || !buttons || !icon || !defaultButton) {
            return std::nullopt;
        }
        requests.push_back({*caption, *text, static_cast<MessageButtons>(*buttons),
                            static_cast<MessageIcon>(*icon), *defaultButton});
    }
    return requests;
}

} // namespace

std::vector<MessageAnswer> ButtonsOf(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return {MessageAnswer::Ok};
    case MessageButtons::OkCancel:
        return {MessageAnswer::Ok, MessageAnswer::Cancel};
    case MessageButtons::YesNo:
        return {MessageAnswer::Yes, MessageAnswer::No};
    case MessageButtons::YesNoCancel:
        return {MessageAnswer::Yes, MessageAnswer::No, MessageAnswer::Cancel};
    }
    // Reached only by a value outside the enum. It still yields one button, so the list is never
    // empty and DefaultAnswer can index it.
    return {MessageAnswer::Ok};
}

// An OkCancel box has two buttons, so index 1 stays 1 while 5 or -1 becomes 0.
int DefaultButtonIndex(const MessageRequest& request)
{
    const size_t count = ButtonsOf(request.buttons).size();
    const bool inRange =
        request.defaultButton >= 0 && static_cast<size_t>(request.defaultButton) < count;
    return inRange ? request.defaultButton : 0;
}

MessageAnswer DefaultAnswer(const MessageRequest& request)
{
    return ButtonsOf(request.buttons)[static_cast<size_t>(DefaultButtonIndex(request))];
}

std::u16string ShownCaption(const MessageRequest& request)
{
    return request.caption.empty() ? std::u16string(kDefaultMessageCaption) : request.caption;
}

MessageAnswer MessageLog::Show(const MessageRequest& request)
{
    const std::string record = Escape(ShownCaption(request)) + kSeparator + Escape(request.text) +
                               kSeparator + std::to_string(static_cast<int>(request.buttons)) +
                               kSeparator + std::to_string(static_cast<int>(request.icon)) +
                               kSeparator + std::to_string(DefaultButtonIndex(request)) + "\n";
    // One write on a file opened for appending, so records of several processes never interleave;
    // made under the log's lock, so that a take never reads the file before the record is in it
    // and removes it after.
    for (int tries = 0; tries < kLogOpenTries; ++tries) {
        const int fd = open(m_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0)
            break;
        if (flock(fd, LOCK_EX) == 0 && IsRemoved(fd)) {
            // Taken while this waited for it: the record goes to the log made after it.
            close(fd);
            continue;
        }
        const ssize_t written = write(fd, record.data(), record.size());
        (void)written; // a box that cannot be logged is still answered, as a shown one would be
        close(fd);
        break;
    }
    return DefaultAnswer(request);
}

std::optional<std::vector<MessageRequest>> ReadMessageLog(const std::filesystem::path& file)
{
    std::ifstream in(file);
    if (!in) {
        std::error_code ec;
        if (!std::filesystem::exists(file, ec) && !ec) {
            return std::vector<MessageRequest>{};
        }
        return std::nullopt;
    }
    return ParseRecords(in);
}

std::optional<std::vector<MessageRequest>> TakeMessageLog(const std::filesystem::path& file)
{
    for (int tries = 0; tries < kLogOpenTries; ++tries) {
        const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT)
                return std::vector<MessageRequest>{};
            return std::nullopt;
        }
        // Held from the read to the removal; a writer waiting for it then makes a new log.
        if (flock(fd, LOCK_EX) != 0) {
            close(fd);
            return std::nullopt;
        }
        if (IsRemoved(fd)) {
            // Another take had it first.
            close(fd);
            continue;
        }
        std::string text;
        char buffer[4096];
        ssize_t count;
        while ((count = read(fd, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<size_t>(count));
        std::istringstream in(text);
        auto requests = count == 0 ? ParseRecords(in) : std::nullopt;
        // A log that cannot be read is left as it is.
        if (requests && unlink(file.c_str()) != 0)
            requests.reset();
        close(fd);
        return requests;
    }
    return std::nullopt;
}

} // namespace device
