// The main program's application object: the start-up in two stages around the single-instance
// check, the command word a companion passes, the start-up event "Jexto_Event", the install paths,
// the one document, the elapsed-alarm check at the first idle moment, and the services it hands
// to the frame and the views (ProgramServices, CanvasHost). A second copy never runs on: it hands
// its word to the running copy, recognised by its instance, and ends.
#pragma once

#include "app/core/CommandWord.h"
#include "app/core/NoteBaseSize.h"
#include "app/core/ScreenBitmap.h"
#include "app/core/VoiceScratchFile.h"
#include "app/document/JextoDoc.h"
#include "app/services/ProgramServices.h"

#include "platform/device/DeviceRoot.h"
#include "platform/ui/Application.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace device {
class Registry;
class DeviceState;
class MessagePresenter;
class SoundPlayer;
} // namespace device

class CapturedScreen;
class CJextoFrameWnd;
class CNoteTemplate;
class RunningInstance;

class CJextoApp : public ui::Application, public DocumentHost, public ProgramServices {
public:
    // The device the program runs on and its command word; none takes them from the environment
    // and the command line at start-up (a test that runs the stages itself gives both).
    explicit CJextoApp(std::optional<device::DeviceRoot> root = std::nullopt,
                       std::optional<std::string> commandWord = std::nullopt);
    ~CJextoApp() override;

    // ---- Life cycle ----
    bool InitApplication() override;
    bool CheckSingleInstance() override;
    bool InitInstance() override;
    bool OnIdle(int passCount) override;
    int ExitInstance() override;
    // The views give their state to the current note and the note file is closed; no window is
    // touched, since the display is gone.
    void OnDisplayLost() override;

    // The program's name ("Jexto" for Jexto.exe), also when the stages run without Run (tests).
    std::string ProgramName() const override { return Name().empty() ? "Jexto" : Name(); }

    // ---- The document and the frame ----
    CJextoDoc* GetDocument() const;
    // The main frame while it exists.
    CJextoFrameWnd* GetMainFrame() const;

    // ---- Start-up state ----
    const CommandWord& GetCommandWord() const { return m_word; }
    bool IsOpenedWithIndex() const override { return m_openedWithIndex; }
    void RequestElapsedAlarmCheck() override { m_elapsedAlarmCheck = true; }
    bool IsElapsedAlarmCheckRequested() const { return m_elapsedAlarmCheck; }
    void SetLaunchedWithSip(bool launched) override { m_launchedWithSip = launched; }
    bool WasLaunchedWithSip() const override { return m_launchedWithSip; }

    // ---- Device services ----
    const device::DeviceRoot* Root() const override { return m_root ? &*m_root : nullptr; }
    // The input panel; nothing happens when its state cannot be read. The device announces a change
    // the program makes to the main frame too, after the current handler.
    void RaiseInputPanel() override;
    void LowerInputPanel() override;
    // The program's one answer to whether the panel is up (also the views' as their host); down
    // when its state cannot be read.
    bool IsInputPanelUp() override;
    std::optional<bool> ReadInputPanel() override;
    bool DeviceHasKeyboard() override;
    // The device's sound player and wave volume, made when first asked for; null without a device.
    device::SoundPlayer* GetSoundPlayer() override;
    // "NextAlarmId" under the Today key; 0 when the key or the value is missing.
    uint32_t ReadNextAlarmId() override;
    bool IsAlarmDue() override;
    void KeepDueAlarmComing() override;

    // ---- Install paths ----
    // False when "InstallDir" is empty or missing.
    bool LoadHomePath();
    void SetHomePath(const std::u16string& installDir);
    // The FilePaths values, read anew on each call (device paths relative to the home folder). An
    // empty or missing one shows its "Cant find ..." text each time and gives the empty string.
    std::u16string GetNoteFileName();
    std::u16string GetNotifierAppName();
    std::u16string GetTempNoteWavFileName();
    // Home folder + value, as device paths; empty when the value is, so that the home folder itself
    // is never taken for the file.
    std::u16string GetNotifierPath() override;
    std::u16string GetTempNoteWavDevicePath() override;
    // The same on this machine; also empty when the path would leave the device.
    std::string GetNoteFilePath() override;
    std::u16string GetNoteFileDevicePath() override { return InHomeFolder(GetNoteFileName()); }
    StoreFileSystem& GetNoteFileSystem() override
    {
        return m_noteFiles ? *m_noteFiles : PosixFileSystem();
    }
    std::string HostPathOf(const std::u16string& devicePath) override
    {
        return HostPath(devicePath);
    }
    // REQUIRES: set before the document is made; the file layer outlives the program.
    void UseNoteFileSystem(StoreFileSystem& files) { m_noteFiles = &files; }
    std::string GetTempNoteWavPath();

    // ---- Program-wide drawing state ----
    // At the path the install names now; with none, every voice operation fails and the notes keep
    // their recordings.
    VoiceScratchFile& GetVoiceScratchFile() override;
    NoteBaseSize& GetNoteBaseSize() { return m_noteBaseSize; }
    DisplayInfo GetDisplayInfo() const;
    int GetLogPixelsX() override;
    void BroadcastShowNoteView(uint32_t wParam) override;

    std::unique_ptr<CapturedScreen> CaptureScreen() override;

    // A message box with the application's name as caption and an OK button.
    void ShowErrorMessage(const std::string& text);

    // The parsed command line: switches the program does not know start it as usual; registering
    // and unregistering end it.
    bool ProcessShellCommand();

private:
    bool OpenDevice();
    // A running copy that cannot be reached: this start ends with a word to the user.
    void ShowRunningCopySilent();
    std::u16string ReadFilePathsValue(const char16_t* name);
    // The value, or its "Cant find ..." text shown and the empty string.
    std::u16string ReadNamedFile(const char16_t* name, const char* missing);
    std::u16string InHomeFolder(const std::u16string& name) const;
    std::string HostPath(const std::u16string& devicePath);

    std::optional<device::DeviceRoot> m_root;
    std::optional<std::string> m_givenWord;
    StoreFileSystem* m_noteFiles = nullptr;
    std::unique_ptr<device::Registry> m_registry;
    // Why the registry could not be opened, said with the installation's message.
    std::string m_registryProblem;
    std::unique_ptr<device::DeviceState> m_deviceState;
    std::unique_ptr<device::SoundPlayer> m_soundPlayer;
    std::unique_ptr<device::MessagePresenter> m_presenter;
    std::unique_ptr<RunningInstance> m_instance;
    std::unique_ptr<CNoteTemplate> m_template;

    CommandWord m_word;
    std::u16string m_homePath; // "InstallDir" and one backslash
    std::unique_ptr<VoiceScratchFile> m_voiceFile;
    NoteBaseSize m_noteBaseSize;

    bool m_launchedWithSip = false;
    bool m_openedWithIndex = false;
    bool m_elapsedAlarmCheck = false;
};
