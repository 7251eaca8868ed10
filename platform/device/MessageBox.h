#pragma once
// Message boxes, one interface for every program of the device. A person sees a real dialog (the
// dialog presenter lives in the gui library); under tests the message log takes its place: it never
// blocks and needs no display, records each box to a file the test reads, and answers with the
// box's default button. The log's record format is kept here for its writer and its readers.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace device {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// A box with no caption of its own shows the system's caption.
inline constexpr char16_t kDefaultMessageCaption[] = u"Error";

struct MessageRequest {
    std::u16string caption; // empty: the system's caption
    std::u16string text;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    int defaultButton = 0; // index into the box's buttons, left to right

    bool operator==(const MessageRequest&) const = default;
};

// The buttons of a box, left to right, and the answer its default button gives.
std::vector<MessageAnswer> ButtonsOf(MessageButtons buttons);
// An index outside the box's buttons means its first button.
int DefaultButtonIndex(const MessageRequest& request);
MessageAnswer DefaultAnswer(const MessageRequest& request);
// The caption the box shows.
std::u16string ShownCaption(const MessageRequest& request);

class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    // Shows the box until it is answered and returns the button pressed.
    virtual MessageAnswer Show(const MessageRequest& request) = 0;
    // Answers at once, without waiting for anyone: it may be used while a program ends.
    virtual bool AnswersAtOnce() const { return false; }
};

// Records boxes instead of showing them. Several processes may append to one log at once, while a
// test takes it (TakeMessageLog).
class MessageLog final : public MessagePresenter {
public:
    explicit MessageLog(std::filesystem::path file) : m_file(std::move(file)) {}
    MessageAnswer Show(const MessageRequest& request) override;
    bool AnswersAtOnce() const override { return true; }

private:
    std::filesystem::path m_file;
};

// The boxes a log holds, oldest first, with the caption as shown. nullopt when the file is
// unreadable or malformed; an absent file holds no boxes.
std::optional<std::vector<MessageRequest>> ReadMessageLog(const std::filesystem::path& file);
// The same, and the boxes read are gone from the log: a box logged meanwhile by another process is
// either among them or left for the next take, never lost between the read and the removal.
std::optional<std::vector<MessageRequest>> TakeMessageLog(const std::filesystem::path& file);

} // namespace device
