#include "app/core/NoteButtonCaptions.h"

#include "app/core/TextTool.h"
#include "platform/device/TextEncoding.h"

std::u16string TitleCaption(const std::optional<std::u16string>& title)
{
    if (!title || title->empty())
        return u"Untitled";
    return FlattenLineBreaks(*title, true);
}

std::u16string BodyTextCaption(const std::optional<std::u16string>& text)
{
    if (!text || text->empty())
        return {};
    return FlattenLineBreaks(*text, true);
}

AlarmButtonFace AlarmButtonCaption(uint32_t dueTime, const device::Clock& clock)
{
    if (dueTime == 0)
        return {};
    // The day is compared on the same local calendar the figures are printed from, so an alarm
    // late this evening never reads as another day's.
    const device::LocalTime due = clock.ToLocal(dueTime);
    const device::LocalTime now = clock.ToLocal(clock.Now());
    const std::string time = device::FormatTime24WithoutSeconds(clock, dueTime).substr(0, 20);
    std::string caption = time;
    if (due.year != now.year || due.month != now.month || due.day != now.day)
        caption = device::FormatShortDate(clock, dueTime).substr(0, 20) + " " + time;
    return {kPictureAlarm, device::ToUtf16(caption)};
}

std::optional<FittedCaption> FitCaption(std::u16string_view caption, int iconWidth, int buttonWidth,
                                        const std::function<int(std::u16string_view)>& measure)
{
    const int available = buttonWidth - iconWidth - 4;
    if (measure(caption) <= available)
        return FittedCaption{std::u16string(caption), iconWidth + 2};
    for (size_t k = caption.size(); k >= 1; --k) {
        // Never half a character: a cut between the two halves of a pair would draw garbage.
        if (caption[k - 1] >= 0xD800 && caption[k - 1] <= 0xDBFF)
            continue;
        std::u16string cut(caption.substr(0, k));
        cut += u" ...";
        if (measure(cut) <= available)
            return FittedCaption{std::move(cut), iconWidth + 4};
    }
    return std::nullopt;
}
