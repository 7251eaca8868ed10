/*
 * Builds a throwaway device in a temporary folder and runs the program against it, either as a
 * background process or inside the test process. The constructor creates the program folder and
 * the registry values, and the note writers then store real note files there through NoteList.
 * Programs find the device and the message log through environment variables, and TakeMessages
 * reads that same log back. StartInProcess and EndInProcess are a pair: whatever the first sets
 * up, the second has to take down.
 */
#include "app/frame/JextoTesting.h"
#include "Shared/ProgramContract.h"

#include "app/core/CanvasTesting.h"
#include "app/frame/JextoApp.h"

#include "Shared/Note.h"
#include "Shared/NoteList.h"
#include "platform/device/InstanceLock.h"
#include "platform/device/Registry.h"
#include "platform/device/TextEncoding.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <csignal>
#include <optional>

namespace {

} // namespace

// m_folder is declared before m_root in the class, so the temporary folder already exists when its
// path is used here.
TestDevice::TestDevice() : m_root(m_folder.Path() / "device")
{
    std::filesystem::create_directories(Host(u"\\Program Files\\Jexto"));
    // A stand-in for the notifier the FilePaths name, so alarms are registered for it.
    testsupport::WriteFileText(Host(u"\\Program Files\\Jexto\\JextoNotifier.exe"), "");
    WriteFilePaths();
}

testsupport::ProgramRun TestDevice::InstallPackage() const
{
    return testsupport::RunProgram(JEXTO_DEVICE_TOOL, {"--root", m_root.HostFolder().string(),
                                                       "install", "--from", JEXTO_PROGRAM_FOLDER});
}

void TestDevice::EndDeviceStartedJexto() const
{
    // IsHeld fills in the holder's process. When the lock is free, or its holder is not known,
    // there is nobody to signal and nothing happens.
    std::optional<device::ProcessIdentity> holder;
    if (device::InstanceLock::IsHeld(m_root, "Jexto", &holder) && holder) {
        kill(holder->pid, SIGTERM);
        // The signal only asks the process to end, so the wait keeps a following step from meeting
        // a lock that is still held.
        testsupport::WaitUntil([&] { return !device::InstanceLock::IsHeld(m_root, "Jexto"); });
    }
}

testsupport::Environment TestDevice::ProgramEnvironment(const std::string& screen) const
{
    return {{"JEXTO_DEVICE_ROOT", m_root.HostFolder().string()},
            {"JEXTO_MESSAGE_LOG", MessageLog().string()},
            {"JEXTO_SCREEN", screen}};
}

std::unique_ptr<testsupport::BackgroundProgram>
TestDevice::StartProgram(const std::string& screen, std::vector<std::string> word,
                         const testsupport::Environment& more) const
{
    testsupport::Environment environment = ProgramEnvironment(screen);
    // Assigning, unlike a plain insert, lets a caller's value win: a JEXTO_SCREEN in `more`
    // replaces the one built from `screen`.
    for (const auto& [name, value] : more)
        environment.insert_or_assign(name, value);
    return std::make_unique<testsupport::BackgroundProgram>(
        Host(u"\\Program Files\\Jexto\\Jexto.exe"), std::move(word), environment);
}

std::filesystem::path TestDevice::Host(std::u16string_view devicePath) const
{
    // The result is used unchecked, so callers must pass a device path that the root can map.
    return *m_root.ToHostPath(devicePath);
}

std::filesystem::path TestDevice::NoteFile() const
{
    return Host(u"\\Program Files\\Jexto\\Notes.jxn");
}

// An ASSERT that fails in here leaves only this function; the calling test runs on with the
// failure recorded.
void TestDevice::WriteFilePaths(const char16_t* emptyValue)
{
    auto registry = device::Registry::Open(m_root.RegistryFile());
    ASSERT_TRUE(registry);
    auto key = registry->CreateKey(device::RegistryHive::CurrentUser, kFilePathsKey);
    ASSERT_TRUE(key);
    const std::pair<const char16_t*, const char16_t*> values[] = {
        {kInstallDirValue, u"\\Program Files\\Jexto"},
        {kAppNameValue, u"Jexto.exe"},
        {kNoteFileNameValue, u"Notes.jxn"},
        {kNotifierAppNameValue, u"JextoNotifier.exe"},
        {kTempNoteWavFileNameValue, u"TempNote.wav"},
    };
    for (const auto& [name, text] : values) {
        // The names are compared as text, not as pointers. The chosen value is still written, as
        // an empty string: with kNoteFileNameValue, the other four keep their usual text.
        const bool empty = emptyValue && std::u16string_view(emptyValue) == name;
        ASSERT_EQ(key->SetString(name, empty ? u"" : text), device::RegistryStatus::Ok);
    }
}

void TestDevice::SetNextAlarmId(uint32_t id)
{
    auto registry = device::Registry::Open(m_root.RegistryFile());
    auto key = registry->CreateKey(device::RegistryHive::CurrentUser, kTodayKey);
    ASSERT_TRUE(key);
    ASSERT_EQ(key->SetDword(kNextAlarmIdValue, id), device::RegistryStatus::Ok);
}

// A zero alarm time or drawing width means that part is left out of the note. Each note is saved
// before the next is made, and the settings are loaded and saved once at the end.
void TestDevice::WriteNotes(const std::vector<TestNote>& notes)
{
    NoteList list(NoteFile().string());
    for (const TestNote& wanted : notes) {
        uint16_t index = StoreRecord::kNoRecord;
        auto note = list.CreateNote(index);
        ASSERT_TRUE(note);
        note->SetColour(wanted.colour);
        if (wanted.alarmTime)
            note->SetAlarmTime(wanted.alarmTime);
        if (wanted.drawingWidth > 0)
            StoreDrawing(*note, PatternDrawing(wanted.drawingWidth, wanted.drawingHeight));
        ASSERT_TRUE(note->SaveRecord());
    }
    list.LoadSettings();
    list.SaveSettingsAndClose();
}

void TestDevice::WriteAlarmNotes(const std::vector<AlarmFields>& alarms, uint32_t playTime,
                                 uint8_t confirmDelete)
{
    NoteList list(NoteFile().string());
    for (const AlarmFields& fields : alarms) {
        uint16_t index = StoreRecord::kNoRecord;
        auto note = list.CreateNote(index);
        ASSERT_TRUE(note);
        note->SetColour(2);
        WriteAlarmFields(*note, fields);
        ASSERT_TRUE(note->SaveRecord());
    }
    NoteSettings& settings = list.LoadSettings();
    settings.SetAlarmSoundName(u"Chime");
    settings.PlayTime = playTime;
    settings.AlarmVolume = 8;
    settings.VoiceAsAlarm = 0;
    settings.ConfirmDelete = confirmDelete;
    list.SaveSettingsAndClose();
}

std::vector<std::string> TestDevice::TakeMessages()
{
    std::vector<std::string> texts;
    const auto boxes = device::TakeMessageLog(MessageLog());
    EXPECT_TRUE(boxes);
    // A log that cannot be read fails the expectation above and then counts as empty, so the
    // caller still gets a list.
    for (const device::MessageRequest& box : boxes.value_or(std::vector<device::MessageRequest>{}))
        texts.push_back(device::ToUtf8(box.text));
    return texts;
}

// Colours repeat after eight notes: a count of 10 gives 0 to 7, then 0 and 1.
std::vector<TestNote> ColouredNotes(int count)
{
    std::vector<TestNote> notes;
    for (int i = 0; i < count; ++i)
        notes.push_back({static_cast<uint16_t>(i % 8)});
    return notes;
}

std::vector<std::vector<uint8_t>> RecordsWithoutThumbnails(const std::filesystem::path& file)
{
    NoteList list(file.string());
    std::vector<std::vector<uint8_t>> records;
    for (uint16_t i = 0; i < list.CountRecords(); ++i) {
        auto note = list.LoadNote(i);
        EXPECT_TRUE(note) << i;
        if (!note) {
            // An empty entry stands for a record that does not load, so positions in the result
            // still match record numbers.
            records.emplace_back();
            continue;
        }
        note->RemoveAllElements(NoteElementTag::Thumbnail);
        // The bytes are copied out because the note goes away at the end of each pass.
        const auto bytes = note->Bytes();
        records.emplace_back(bytes.begin(), bytes.end());
    }
    return records;
}

void StartInProcess(CJextoApp& app)
{
    EXPECT_TRUE(app.InitApplication());
    EXPECT_TRUE(app.CheckSingleInstance());
    EXPECT_TRUE(app.InitInstance());
    ui::testing::Flush();
}

// The pointer is taken by reference and left null, so a second call only flushes. A test can
// therefore end the program itself before its fixture does so again.
void EndInProcess(std::unique_ptr<CJextoApp>& app)
{
    if (app) {
        app->ExitInstance();
        app.reset();
    }
    ui::testing::Flush();
}
