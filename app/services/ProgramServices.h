// What the frame and its dialogs need of the program beyond what the views need: the program's
// name, the device (its root, sound player and input panel), the install paths, the screen capture
// and the alarm that is due. The application object gives them and hands itself over when it makes
// the frame, so nothing here looks for the program through a global.
#pragma once

#include "app/services/CanvasHost.h"

#include <memory>
#include <optional>
#include <string>

namespace device {
class DeviceRoot;
class SoundPlayer;
} // namespace device

class CapturedScreen;
class VoiceScratchFile;

class ProgramServices : public CanvasHost {
public:
    // The program's name ("Jexto" for Jexto.exe).
    virtual std::string ProgramName() const = 0;

    // ---- The device ----
    // Null without a device.
    virtual const device::DeviceRoot* Root() const = 0;
    // Made when first asked for; null without a device.
    virtual device::SoundPlayer* GetSoundPlayer() = 0;
    // The panel's state: up (true), down (false), or none when it cannot be read.
    virtual std::optional<bool> ReadInputPanel() = 0;
    // The program was started with the input panel up (it is lowered and the view laid out anew).
    virtual void SetLaunchedWithSip(bool launched) = 0;
    virtual bool WasLaunchedWithSip() const = 0;
    // The whole device screen as it shows now, at no less than 24 bits per pixel; none when it
    // cannot be read.
    virtual std::unique_ptr<CapturedScreen> CaptureScreen() = 0;

    // ---- Install paths ----
    // As device paths; empty when the install names none.
    virtual std::u16string GetNotifierPath() = 0;
    virtual std::u16string GetTempNoteWavDevicePath() = 0;
    virtual VoiceScratchFile& GetVoiceScratchFile() = 0;

    // ---- The alarm that is due ----
    // The latest elapsed alarm is looked for at the program's next idle moment.
    virtual void RequestElapsedAlarmCheck() = 0;
    // "NextAlarmTime" says an alarm is due now: the note file need not be read to know it.
    virtual bool IsAlarmDue() = 0;
    // A start that ends before it could show the alarm that is due registers the notifier again,
    // so that the alarm comes back.
    virtual void KeepDueAlarmComing() = 0;
};
