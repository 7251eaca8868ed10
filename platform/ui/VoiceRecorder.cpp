/*
 * Shows a strip of buttons inside a parent window to record or play one sound file, and keeps the
 * parent's controls disabled meanwhile. Taps and keys come to Press, which drives m_state and the
 * sound device, while a timer notices sound that ended by itself. StopAll finishes whatever runs
 * and saves a recording; Close then frees the parent, hides the strip and posts the outcome to the
 * parent.
 */
#include "platform/ui/VoiceRecorder.h"

#include "platform/device/SoundPlayer.h"
#include "platform/gdi/ScreenScale.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toolkit.h"
#include "platform/ui/TopLevelWindow.h"

#include <wx/weakref.h>
#include <wx/window.h>

#include <utility>

namespace ui {

namespace {

constexpr int kStateTimer = 1;
// The strip learns of a sound's end by looking, so the status can lag behind it by about this
// long.
constexpr int kStateLookMs = 200;
// Design pixels at 96 dpi.
constexpr int kButtonHeight = 26;
constexpr int kStatusHeight = 16;
constexpr int kTextHeight = 11;

const gdi::Colour kFace{0xD8, 0xD8, 0xD8};
const gdi::Colour kActive{0xC0, 0x20, 0x20};
const gdi::Colour kFrame{0x40, 0x40, 0x40};

int Scaled(int design)
{
    // At 192 dpi the button height of 26 becomes 52 pixels.
    return gdi::ScaleToDpi(design, LogPixelsY());
}

const char* Label(RecorderButton button)
{
    switch (button) {
    case RecorderButton::Record:
        return "Record";
    case RecorderButton::Play:
        return "Play";
    case RecorderButton::Stop:
        return "Stop";
    case RecorderButton::Ok:
        return "OK";
    case RecorderButton::Cancel:
        return "Cancel";
    }
    return "";
}

} // namespace

// Weak references turn null when the toolkit destroys a window, so ReleaseParent can skip controls
// that went while the recorder was open.
struct VoiceRecorder::Held {
    std::vector<wxWeakRef<wxWindow>> windows;
};

VoiceRecorder::VoiceRecorder(device::SoundPlayer& sound)
    : m_sound(sound), m_held(std::make_unique<Held>())
{
}

VoiceRecorder::~VoiceRecorder()
{
    // Covers a recorder destroyed without Close: a running recording is still saved and the
    // parent's controls are enabled again. After Close both calls find nothing left to do.
    StopAll();
    ReleaseParent();
}

device::SystemError VoiceRecorder::Create(Window& parent, const RecorderSettings& settings)
{
    if (Exists())
        return device::MakeError(EBUSY, "The voice recorder is open already.");
    m_settings = settings;
    // Play mode needs no microphone; the sound plays silently where no sound card opens.
    if (device::SystemError error =
            settings.playMode ? device::SystemError{} : m_sound.CheckMicrophone())
        return error;
    const gdi::Size room = parent.ClientSize();
    // The third value is a right edge, not a width: in a parent 480 wide, a position of 20 gives a
    // strip 460 wide.
    const gdi::Rect rect{settings.position.x, settings.position.y, room.width,
                         settings.position.y + Scaled(kButtonHeight + kStatusHeight)};
    if (!CreateChild(parent, rect, true))
        return device::MakeError(ENODEV, "The voice recorder's window cannot be made.");
    m_parent = parent.Handle();
    m_modal = std::make_unique<ModalScope>();
    // Must follow CreateChild: the strip is itself among the parent's children, and HoldParent
    // leaves it enabled by comparing with Native().
    HoldParent(parent);
    Native()->Raise();
    // The focus brings Enter and Escape to OnKeyDown.
    SetFocus();
    SetStatus(settings.playMode ? "Tap Play to hear the recording" : "Tap Record to start");
    return {};
}

// ---- Modality ----

void VoiceRecorder::HoldParent(Window& parent)
{
    auto hold = [&](wxWindow* window) {
        // Windows that are disabled already are not recorded, so ReleaseParent does not enable
        // something the program had turned off.
        if (window && window != Native() && window->IsEnabled()) {
            window->Disable();
            m_held->windows.emplace_back(window);
        }
    };
    if (wxWindow* host = detail::Access::ChildParent(parent))
        for (wxWindow* child : host->GetChildren())
            hold(child);
    // The soft keys are a child of the screen window, not of the area walked above, so they are
    // held separately.
    if (auto* top = dynamic_cast<TopLevelWindow*>(&parent))
        hold(detail::Access::Native(top->SoftKeys()));
}

void VoiceRecorder::ReleaseParent()
{
    m_modal.reset();
    for (wxWeakRef<wxWindow>& window : m_held->windows)
        if (window)
            window->Enable();
    // Emptied so that a second call, from the destructor after Close, does not enable controls the
    // program has disabled since.
    m_held->windows.clear();
}

// ---- Buttons ----

std::vector<RecorderButton> VoiceRecorder::Buttons() const
{
    if (m_settings.playMode)
        return {RecorderButton::Play, RecorderButton::Stop, RecorderButton::Ok,
                RecorderButton::Cancel};
    return {RecorderButton::Record, RecorderButton::Play, RecorderButton::Stop, RecorderButton::Ok,
            RecorderButton::Cancel};
}

gdi::Rect VoiceRecorder::ButtonRect(RecorderButton button) const
{
    const std::vector<RecorderButton> buttons = Buttons();
    const int width = ClientSize().width;
    const int count = static_cast<int>(buttons.size());
    // Edges are computed from the full width, so rounding leaves neither gaps nor overlaps: a
    // width of 482 with five buttons gives edges at 0, 96, 192, 289, 385 and 482.
    for (int i = 0; i < count; ++i)
        if (buttons[static_cast<size_t>(i)] == button)
            return {width * i / count, 0, width * (i + 1) / count, Scaled(kButtonHeight)};
    return {};
}

// The result is an index into Buttons() and depends on the mode: 0 is Play in play mode and Record
// otherwise. The status row gives -1.
int VoiceRecorder::ButtonAt(gdi::Point p) const
{
    const std::vector<RecorderButton> buttons = Buttons();
    for (size_t i = 0; i < buttons.size(); ++i)
        if (ButtonRect(buttons[i]).Contains(p))
            return static_cast<int>(i);
    return -1;
}

void VoiceRecorder::Press(RecorderButton button)
{
    // Taps are queued through RunLater, so one may still arrive after the recorder has closed.
    if (m_state == State::Closed)
        return;
    switch (button) {
    case RecorderButton::Record: {
        if (m_settings.playMode)
            return;
        // Pressing Record during a recording saves that one first, then starts again on the same
        // file.
        StopAll();
        if (device::SystemError error = m_sound.StartRecording(m_settings.file)) {
            ShowMessage("The voice recorder cannot record: " + error.text +
                        " Check the microphone and try again.");
            Close(kRecorderFailed);
            return;
        }
        m_state = State::Recording;
        SetStatus("Recording...");
        StartTimer(kStateTimer, kStateLookMs);
        return;
    }
    case RecorderButton::Play:
        // A running recording is saved first, so Play during a recording plays what was just
        // recorded.
        StopAll();
        // An error here leaves the strip open and ready, whereas a recording that cannot start
        // closes it.
        if (m_sound.Play(m_settings.file, device::PlayMode::Once)) {
            SetStatus("Nothing recorded yet");
            return;
        }
        m_state = State::Playing;
        SetStatus("Playing...");
        StartTimer(kStateTimer, kStateLookMs);
        return;
    case RecorderButton::Stop:
        StopAll();
        return;
    case RecorderButton::Ok:
        // Must come before Close, which sets the state to Closed; StopAll would then no longer see
        // a recording to save.
        StopAll();
        Close(kRecorderOk);
        return;
    case RecorderButton::Cancel:
        if (m_state == State::Recording) {
            // Leaving the Recording state here keeps StopAll from saving what the user has just
            // cancelled.
            m_sound.CancelRecording();
            m_state = State::Ready;
        }
        StopAll();
        Close(kRecorderCancel);
        return;
    }
}

// Ends a recording (writing it) or a play that runs.
void VoiceRecorder::StopAll()
{
    StopTimer(kStateTimer);
    if (m_state == State::Recording) {
        // The state changes before any message box appears, so a key or timer event handled during
        // its loop does not stop the recording twice.
        m_state = State::Ready;
        if (device::SystemError error = m_sound.StopRecording()) {
            SetStatus("Not recorded");
            ShowMessage("The recording could not be saved: " + error.text +
                        " The recording that was there before is kept.");
        } else {
            m_recorded = true;
            SetStatus("Recorded");
        }
    } else if (m_state == State::Playing) {
        m_state = State::Ready;
        m_sound.Stop();
        SetStatus("Stopped");
    }
}

void VoiceRecorder::Close(RecorderNotice notice)
{
    m_state = State::Closed;
    StopTimer(kStateTimer);
    ReleaseParent();
    Show(false);
    // Posted rather than called, so the parent acts on the notice after Press has returned and may
    // then destroy the recorder. The notice carries the control id from the settings.
    PostTo(m_parent, {kControlNoticeMessage, m_settings.controlId, notice, nullptr});
}

void VoiceRecorder::SetStatus(std::string status)
{
    m_status = std::move(status);
    Invalidate();
}

// ---- Input and painting ----

void VoiceRecorder::OnTimer(int id)
{
    if (id != kStateTimer)
        return;
    // A recording at its longest ends as if stopped; a play that ended shows so.
    if (m_state == State::Recording && !m_sound.IsRecording())
        StopAll();
    else if (m_state == State::Playing && !m_sound.IsPlaying()) {
        // The sound has ended by itself, so StopAll is not used: it would stop the device again
        // and show "Stopped" instead of "Played".
        StopTimer(kStateTimer);
        m_state = State::Ready;
        SetStatus("Played");
    }
}

void VoiceRecorder::OnPenDown(gdi::Point p)
{
    m_pressed = ButtonAt(p);
    Invalidate();
}

void VoiceRecorder::OnPenUp(gdi::Point p)
{
    const int pressed = m_pressed;
    m_pressed = -1;
    Invalidate();
    // The pen must go down and come up on the same button; sliding to another button presses
    // neither.
    if (pressed < 0 || pressed != ButtonAt(p))
        return;
    // Resolved from index to button now, so the deferred action does not depend on m_pressed,
    // which is reset above.
    const RecorderButton button = Buttons()[static_cast<size_t>(pressed)];
    // Messages and the close come after the tap has been handled.
    detail::RunLater(
        Handle(), [button](Window& window) { static_cast<VoiceRecorder&>(window).Press(button); });
}

bool VoiceRecorder::OnKeyDown(Key key, int)
{
    // Keys call Press directly, without the delay a tap gets; other keys return false as not
    // handled.
    if (key == Key::Enter)
        Press(RecorderButton::Ok);
    else if (key == Key::Escape)
        Press(RecorderButton::Cancel);
    else
        return false;
    return true;
}

void VoiceRecorder::OnPaint(Painter& painter)
{
    const gdi::Rect all = ClientRect();
    painter.FillRect(all, kFace);
    const std::vector<RecorderButton> buttons = Buttons();
    for (size_t i = 0; i < buttons.size(); ++i) {
        const gdi::Rect rect = ButtonRect(buttons[i]);
        // The button whose action is running is drawn in red and bold. Red also wins over the
        // light text of a pressed button.
        const bool active = (buttons[i] == RecorderButton::Record && m_state == State::Recording) ||
                            (buttons[i] == RecorderButton::Play && m_state == State::Playing);
        const bool pressed = static_cast<int>(i) == m_pressed;
        painter.FillRect(rect, pressed ? kFrame : kFace);
        painter.FrameRect(rect, kFrame);
        painter.DrawText(Label(buttons[i]), rect, TextAlign::Center,
                         active ? kActive : (pressed ? kFace : gdi::Black), Scaled(kTextHeight),
                         active);
    }
    const gdi::Rect status{all.left + Scaled(4), Scaled(kButtonHeight), all.right, all.bottom};
    painter.DrawText(m_status, status, TextAlign::Left, gdi::Black, Scaled(kTextHeight));
    // Drawn last, so the buttons' fills do not cover the outer frame.
    painter.FrameRect(all, kFrame);
}

} // namespace ui
