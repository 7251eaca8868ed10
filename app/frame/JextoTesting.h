// Helpers for the main program's tests: a device in a temporary folder with the install values the
// program reads, a note file with a few notes on it, and the message boxes the program showed.
#pragma once

#include "app/core/AlarmEngine.h"
#include "app/core/VoiceScratchFile.h"
#include "app/document/CapturedScreen.h"
#include "app/services/ProgramServices.h"

#include "platform/device/DeviceRoot.h"
#include "platform/device/MessageBox.h"
#include "platform/testsupport/TestFolder.h"
#include "platform/testsupport/TestProgram.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class CJextoApp;

// The program's services where no program runs: no device, no install, the panel down.
class NoProgramServices : public ProgramServices {
public:
    NoteBaseSize& GetNoteBaseSize() override { return m_baseSize; }
    DisplayInfo GetDisplayInfo() const override { return {}; }
    bool IsInputPanelUp() override { return false; }
    std::string ProgramName() const override { return "Jexto"; }
    const device::DeviceRoot* Root() const override { return nullptr; }
    device::SoundPlayer* GetSoundPlayer() override { return nullptr; }
    std::optional<bool> ReadInputPanel() override { return std::nullopt; }
    void SetLaunchedWithSip(bool) override {}
    bool WasLaunchedWithSip() const override { return false; }
    std::unique_ptr<CapturedScreen> CaptureScreen() override { return nullptr; }
    std::u16string GetNotifierPath() override { return {}; }
    std::u16string GetTempNoteWavDevicePath() override { return {}; }
    VoiceScratchFile& GetVoiceScratchFile() override { return m_voice; }
    void RequestElapsedAlarmCheck() override {}
    bool IsAlarmDue() override { return false; }
    void KeepDueAlarmComing() override {}

private:
    NoteBaseSize m_baseSize;
    VoiceScratchFile m_voice{std::string()};
};

struct TestNote {
    uint16_t colour = 0;
    int drawingWidth = 0; // 0: no drawing
    int drawingHeight = 0;
    uint32_t alarmTime = 0;
};

class TestDevice {
public:
    TestDevice();

    const device::DeviceRoot& Root() const { return m_root; }
    const std::filesystem::path& Folder() const { return m_folder.Path(); }
    std::filesystem::path Host(std::u16string_view devicePath) const;
    std::filesystem::path NoteFile() const;
    std::filesystem::path MessageLog() const { return m_folder.Path() / "messages.log"; }

    // The FilePaths values as the package writes them, one of them replaced when asked.
    void WriteFilePaths(const char16_t* emptyValue = nullptr);
    void SetNextAlarmId(uint32_t id);
    void WriteNotes(const std::vector<TestNote>& notes);
    // Yellow notes with these alarms, and preferences of the chime played for playTime seconds at
    // volume 8 without the voice note.
    void WriteAlarmNotes(const std::vector<AlarmFields>& alarms, uint32_t playTime,
                         uint8_t confirmDelete = 1);
    // Lays the package out on the device as jexto-device installs it, from the programs the test
    // binary was built with (JEXTO_DEVICE_TOOL, JEXTO_PROGRAM_FOLDER).
    testsupport::ProgramRun InstallPackage() const;
    // What the device's programs run with: this device, the message boxes logged to MessageLog,
    // and the screen named ("qvga", "vga").
    testsupport::Environment ProgramEnvironment(const std::string& screen) const;
    // The installed Jexto.exe started in the background with that environment; `more` adds to it
    // or replaces its values.
    std::unique_ptr<testsupport::BackgroundProgram>
    StartProgram(const std::string& screen, std::vector<std::string> word = {},
                 const testsupport::Environment& more = {}) const;
    // A Jexto the device started (not the test) ended as the system ends it: SIGTERM to the
    // holder of its instance lock, then waiting until the lock is free.
    void EndDeviceStartedJexto() const;
    // The texts of the boxes shown since the last call.
    std::vector<std::string> TakeMessages();

private:
    testsupport::TestFolder m_folder;
    device::DeviceRoot m_root;
};

// Every record of a note file as it was before any view cached a thumbnail in it.
std::vector<std::vector<uint8_t>> RecordsWithoutThumbnails(const std::filesystem::path& file);

// The program started in this process as its main() starts it, its first screen drawn.
void StartInProcess(CJextoApp& app);
// The program, when one was started, ended as its main() ends it and its windows gone.
void EndInProcess(std::unique_ptr<CJextoApp>& app);

// Notes coloured by their number (note i has colour i % 8), without drawings.
std::vector<TestNote> ColouredNotes(int count);
