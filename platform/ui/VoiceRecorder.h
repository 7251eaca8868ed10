// The device's voice recorder: a small bar over its parent with Record, Play, Stop, OK and Cancel
// that records into one wave file and plays it back through the device's sound. It is modal while
// it shows: the rest of its parent takes no input, and requests from other processes wait. It tells the parent how it closed with a control notice
// (kControlNoticeMessage: wParam its control id, lParam a RecorderNotice), posted, so that the
// parent may destroy it in the handler.
#pragma once

#include "platform/device/SystemError.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace device {
class SoundPlayer;
}

namespace ui {

// How the recorder closed.
enum RecorderNotice : std::int64_t {
    kRecorderOk = -866,
    kRecorderCancel = -865,
    // The recorder could not reach its sound device; it has said so.
    kRecorderFailed = -867,
};

struct RecorderSettings {
    std::u16string file; // device path of the wave file recorded into and played
    // Opens for playing the recording the file holds: there is no Record button.
    bool playMode = false;
    gdi::Point position; // in the parent's client area
    int controlId = 0;
};

enum class RecorderButton { Record, Play, Stop, Ok, Cancel };

class VoiceRecorder : public Window {
public:
    explicit VoiceRecorder(device::SoundPlayer& sound);
    // Silences what it plays and discards a recording that is not stopped yet.
    ~VoiceRecorder() override;

    // Shows the recorder across the top of parent's client area from the settings' position. When
    // recording is possible in its mode only if the microphone opens, the reason it does not is
    // given and nothing is shown.
    device::SystemError Create(Window& parent, const RecorderSettings& settings);

    // A recording was written to the file while the recorder showed.
    bool HasRecorded() const { return m_recorded; }
    bool IsPlayMode() const { return m_settings.playMode; }
    bool IsRecording() const { return m_state == State::Recording; }
    bool IsPlaying() const { return m_state == State::Playing; }
    const std::string& Status() const { return m_status; }
    // In the recorder's client area; empty for a button the mode does not have.
    gdi::Rect ButtonRect(RecorderButton button) const;
    // What a tap on the button does.
    void Press(RecorderButton button);

    void OnPaint(Painter& painter) override;
    void OnPenDown(gdi::Point p) override;
    void OnPenUp(gdi::Point p) override;
    bool OnKeyDown(Key key, int code) override;
    void OnTimer(int id) override;

private:
    enum class State { Ready, Recording, Playing, Closed };
    std::vector<RecorderButton> Buttons() const;
    int ButtonAt(gdi::Point p) const;
    void StopAll();
    void Close(RecorderNotice notice);
    void SetStatus(std::string status);
    void HoldParent(Window& parent);
    void ReleaseParent();

    device::SoundPlayer& m_sound;
    RecorderSettings m_settings;
    WindowHandle m_parent;
    State m_state = State::Ready;
    bool m_recorded = false;
    int m_pressed = -1;
    std::string m_status;
    // What was enabled in the parent when the recorder opened; enabled again when it closes.
    struct Held;
    std::unique_ptr<Held> m_held;
    std::unique_ptr<ModalScope> m_modal;
};

} // namespace ui
