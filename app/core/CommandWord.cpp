#include "app/core/CommandWord.h"
#include "Shared/ProgramContract.h"

#include "platform/device/TextEncoding.h"

#include <charconv>

namespace {

int LeadingNoteNumber(std::string_view text)
{
    // A note number is 16 bits in the note file; whatever overflows an int is no note at all.
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end == text.data() || text.front() == '-' || text.front() == '+')
        return 0;
    return number;
}

} // namespace

CommandWord ParseCommandWord(std::string_view text)
{
    CommandWord word;
    word.text = std::string(text);
    // A word no companion could have given: nothing in it is taken for a command.
    if (!device::IsUtf8(text))
        return word;
    if (text == kCaptureWord)
        word.kind = StartWord::Capture;
    else if (text == kNotifiedWord)
        word.kind = StartWord::Notified;
    else if (text == kNewWord)
        word.kind = StartWord::New;
    else if (text != kNoNoteWord && text.find(kIndexWordSuffix) != std::string_view::npos) {
        word.kind = StartWord::Index;
        word.noteNumber = LeadingNoteNumber(text);
    }
    return word;
}

EarlyStartPlan PlanEarlyStart(const CommandWord& word, RunningCopy running)
{
    EarlyStartPlan plan;
    const bool hasRunning = running != RunningCopy::None;
    plan.endThisCopy = hasRunning;
    switch (word.kind) {
    case StartWord::Index:
        plan.openedWithIndex = true;
        plan.message = EarlyMessage::SwitchNote;
        plan.toRunningCopy = hasRunning;
        return plan;
    case StartWord::Notified:
        if (hasRunning) {
            plan.pauseMs = running == RunningCopy::InFront ? 1000 : 500;
            plan.message = EarlyMessage::ShowElapsedAlarm;
            plan.toRunningCopy = true;
            return plan;
        }
        break;
    case StartWord::Capture:
        if (hasRunning) {
            plan.message = EarlyMessage::Capture;
            plan.toRunningCopy = true;
            return plan;
        }
        break;
    case StartWord::New:
    case StartWord::Ordinary:
        break;
    }
    plan.pauseMs = 500;
    plan.requestElapsedAlarmCheck = true;
    return plan;
}

MainStartPlan PlanMainStart(const CommandWord& word)
{
    MainStartPlan plan;
    switch (word.kind) {
    case StartWord::Capture:
        plan.captureFirst = true;
        plan.newNoteFromCapture = true;
        break;
    case StartWord::Index:
        plan.openedWithIndex = true;
        plan.noteNumber = word.noteNumber;
        break;
    case StartWord::New:
        plan.newNote = true;
        break;
    case StartWord::Notified:
    case StartWord::Ordinary:
        break;
    }
    return plan;
}
