// Voice notes in the program on a display, with the device's sound on SDL's disk driver: the
// microphone hears a file of known samples, and what is played is written to another. A recording
// made with the recorder's buttons ends up in the note file and plays back at the alarm volume.
#include "app/core/CommandBars.h"
#include "app/core/InkPen.h"
#include "app/frame/JextoApp.h"
#include "app/document/JextoDoc.h"
#include "app/frame/JextoFrameWnd.h"
#include "app/frame/JextoTesting.h"
#include "app/resources/ResourceIds.h"
#include "app/views/JextoTextEdit.h"
#include "app/views/NoteView.h"

#include "Shared/Note.h"
#include "Shared/NoteList.h"
#include "Shared/NoteSettings.h"
#include "platform/device/DeviceState.h"
#include "platform/device/gui/ProgramMessagePresenter.h"
#include "platform/device/Registry.h"
#include "platform/device/SoundPlayer.h"
#include "platform/testsupport/PlayedSound.h"
#include "platform/ui/TextEdit.h"
#include "platform/ui/VoiceRecorder.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

using ui::RecorderButton;
using ui::testing::RunUntil;

// The two 16-bit halves differ (0x1234 and 0x5678), so a restore that swaps the channels or copies
// one to both does not compare equal.
constexpr uint32_t kUserVolume = 0x12345678;
// Level 8 times 0x1111 is 0x8888, repeated in both 16-bit halves, one for each channel. It must
// match the AlarmVolume that SetUp stores and the 0x8888 used to scale the expected samples.
constexpr uint32_t kAlarmVolume = 0x88888888; // level 8

class VoiceNoteTest : public ::testing::Test {
protected:
    // Everything the program reads when it starts is put in place here: the SDL variables, the
    // microphone's file, the notes, their settings and the user's volume. Start is left to each
    // test, so that a test can first change the settings, the registry or the driver.
    void SetUp() override
    {
        setenv(device::kMessageLogVariable, device.MessageLog().c_str(), 1);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", played.c_str(), 1);
        setenv("SDL_DISKAUDIOFILEIN", heardFile.c_str(), 1);
        heard = testsupport::WriteHeardTone(heardFile, device::SoundPlayer::kRecordingRate);
        device.WriteNotes(ColouredNotes(2));
        NoteList list(device.NoteFile().string());
        list.LoadSettings().AlarmVolume = 8;
        ASSERT_TRUE(list.SaveSettings());
        ASSERT_TRUE(device::DeviceState::Open(device.Root())->SetWaveVolume(kUserVolume));
    }
    // The program ends while the disk driver's variables are still set, and only then are they
    // removed, so that they do not leak into later tests of the same process.
    void TearDown() override
    {
        EndInProcess(app);
        for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIOFILEIN",
                                 device::kMessageLogVariable})
            unsetenv(name);
    }

    CJextoFrameWnd& Start()
    {
        app = std::make_unique<CJextoApp>(device.Root(), "");
        StartInProcess(*app);
        return *app->GetMainFrame();
    }
    CJextoFrameWnd& Frame() { return *app->GetMainFrame(); }
    // Null while no recorder is open, which is how the tests tell that it has closed. Fetch it
    // again after a close rather than keeping the old pointer.
    ui::VoiceRecorder* Recorder() { return Frame().VoiceRecorder(); }

    // The tool bar's microphone, tapped as a user taps it.
    void TapVoiceButton()
    {
        ui::ToolBar& bar = *Frame().NoteToolBar();
        ui::testing::Tap(bar.ClientToScreen(ui::testing::Centre(bar.ButtonRect(kVoiceButton))));
    }
    // EXPECT is used because googletest's ASSERT needs a function returning void. If the recorder
    // does not show in time the result may be null, so callers assert on it before using it.
    ui::VoiceRecorder* OpenRecorder()
    {
        TapVoiceButton();
        EXPECT_TRUE(RunUntil([&] { return Recorder() && Recorder()->IsVisible(); }));
        return Recorder();
    }
    // Needs an open recorder, as the pointer is dereferenced unchecked. The button's rectangle is
    // in the recorder's own coordinates and is converted to the screen's for the tap.
    void Tap(RecorderButton button)
    {
        ui::VoiceRecorder& recorder = *Recorder();
        ui::testing::Tap(recorder.ClientToScreen(ui::testing::Centre(recorder.ButtonRect(button))));
    }
    // Records until the microphone has heard the whole of its file.
    void Record()
    {
        // Waiting for IsRecording keeps the fixed wait from starting before the recorder does. The
        // condition that is never true then makes RunUntil serve as a plain wait of its full 700,
        // with the program still running. HasRecorded confirms that Stop took effect before a
        // caller taps OK or Cancel.
        Tap(RecorderButton::Record);
        ASSERT_TRUE(RunUntil([&] { return Recorder()->IsRecording(); }));
        RunUntil([] { return false; }, 700);
        Tap(RecorderButton::Stop);
        ASSERT_TRUE(RunUntil([&] { return Recorder()->HasRecorded(); }));
    }
    void Close(RecorderButton button)
    {
        Tap(button);
        ASSERT_TRUE(RunUntil([&] { return !Recorder(); }));
    }
    // Opens the device's state afresh on each call, so it sees what was stored rather than a value
    // kept by the test. A missing volume reads as 0, which equals neither of the two expected
    // volumes.
    uint32_t DeviceVolume()
    {
        return device::DeviceState::Open(device.Root())->GetWaveVolume().value_or(0);
    }
    int VoicePictureIndex() { return Frame().NoteToolBar()->GetButton(kVoiceButton)->image; }
    // The recording note 0 holds in the note file; none when it holds none.
    std::optional<std::vector<int16_t>> StoredRecording()
    {
        // Reads the file through a list of its own, so only what the program has really saved is
        // seen, not what its document still holds in memory.
        NoteList list(device.NoteFile().string());
        auto note = list.LoadNote(0);
        if (!note || !note->HasVoice())
            return std::nullopt;
        const std::filesystem::path wav = device.Folder() / "stored.wav";
        EXPECT_TRUE(note->ExportVoice(wav.string()));
        // 44 bytes is the size of a plain PCM WAV header; the samples follow it.
        return testsupport::ReadSamples(wav, 44);
    }

    // Must stay the first field: members are initialised in the order of their declaration, and
    // the two paths below are built from the device's folder. The program comes last and so is
    // destroyed before the device it runs on.
    TestDevice device;
    std::filesystem::path played = device.Folder() / "played.raw";
    std::filesystem::path heardFile = device.Folder() / "heard.raw";
    std::vector<int16_t> heard;
    std::unique_ptr<CJextoApp> app;
};

// Goes through the whole round: record, OK, read the note file, reopen for playing, listen,
// Cancel. The volume is checked at each opening and closing, since the recorder holds the alarm
// volume only while it is open.
TEST_F(VoiceNoteTest, ARecordingIsKeptInTheNoteAndPlaysBackAtTheAlarmVolume)
{
    CJextoFrameWnd& frame = Start();
    EXPECT_EQ(VoicePictureIndex(), frame.ImageIndex(PIC_NO_VOICE));
    ui::VoiceRecorder* recorder = OpenRecorder();
    ASSERT_TRUE(recorder);
    EXPECT_FALSE(recorder->IsPlayMode());
    EXPECT_EQ(DeviceVolume(), kAlarmVolume);
    EXPECT_FALSE(frame.GetActiveView()->IsEnabled()) << "the note takes no input meanwhile";
    Record();
    Close(RecorderButton::Ok);

    EXPECT_EQ(DeviceVolume(), kUserVolume);
    EXPECT_TRUE(frame.GetActiveView()->IsEnabled());
    EXPECT_EQ(VoicePictureIndex(), frame.ImageIndex(PIC_HAS_VOICE));
    const auto stored = StoredRecording();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(testsupport::HoldsRun(*stored, heard))
        << "the note file holds what the microphone heard";

    // The note's recording opens for playing, and is heard at the alarm volume on both channels.
    recorder = OpenRecorder();
    ASSERT_TRUE(recorder);
    EXPECT_TRUE(recorder->IsPlayMode());
    // A recorder opened for playing has no Record button, which shows as an empty rectangle.
    EXPECT_TRUE(recorder->ButtonRect(RecorderButton::Record).IsEmpty());
    EXPECT_EQ(DeviceVolume(), kAlarmVolume);
    std::vector<int16_t> expected;
    // The recording has one channel and the played file two, so each sample is expected twice in a
    // row: heard[0] at places 0 and 1, heard[1] at 2 and 3, giving 4000 values. 0x8888 is one
    // channel's half of the alarm volume. The heard tone must hold at least 2000 samples.
    for (size_t i = 0; i < 2000; ++i)
        for (int channel = 0; channel < 2; ++channel)
            expected.push_back(device::ScaleSample(heard[i], 0x8888));
    Tap(RecorderButton::Play);
    EXPECT_TRUE(RunUntil(
        [&] { return testsupport::HoldsRun(testsupport::ReadSamples(played), expected); }));
    Close(RecorderButton::Cancel);
    EXPECT_EQ(DeviceVolume(), kUserVolume);
    // Cancel after playing must leave the stored recording as it was, sample for sample.
    EXPECT_EQ(StoredRecording(), stored);
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

TEST_F(VoiceNoteTest, ACancelledRecordingLeavesTheNoteAsItWas)
{
    CJextoFrameWnd& frame = Start();
    ASSERT_TRUE(OpenRecorder());
    Record();
    Close(RecorderButton::Cancel);
    EXPECT_EQ(DeviceVolume(), kUserVolume);
    EXPECT_EQ(VoicePictureIndex(), frame.ImageIndex(PIC_NO_VOICE));
    // Also once the note is stored and saved, as leaving it does.
    app->GetDocument()->UpdateViewsSaveNote();
    // The views hand their content to the note first, and the note is then written out.
    // StoredRecording looks only at the file, so without this save it could not show a cancelled
    // recording that had lingered in the note.
    app->GetDocument()->SaveCurrentNote();
    EXPECT_EQ(StoredRecording(), std::nullopt);
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

// Each case has one obstacle only: the first has a working driver and a locked note, the second an
// unlocked note and a driver that does not exist. The message therefore tells which check refused.
TEST_F(VoiceNoteTest, NoRecorderOpensOnALockedNoteOrWithoutAMicrophoneAndTheVolumeStaysTheUsers)
{
    struct Case {
        const char* driver;
        bool locked;
        std::string message;
    } const cases[] = {
        {"disk", true, "This note is locked and cannot be changed, tap the lock icon to unlock"},
        {"no-such-driver", false,
         "The voice recorder cannot start: The device has no sound card to record with. Check the "
         "device's microphone and try again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Replaces the driver chosen in SetUp, and has to precede Start so that the new program
        // finds it.
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        CJextoFrameWnd& frame = Start();
        app->GetDocument()->GetCurrentNote()->SetUnlocked(c.locked ? 0 : 1);
        TapVoiceButton();
        // The log file's appearance is the sign that the refusal has been handled; checking for a
        // missing recorder straight after the tap would pass too early.
        ASSERT_TRUE(RunUntil([&] { return std::filesystem::exists(device.MessageLog()); }));
        EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{c.message}) << "said once";
        EXPECT_EQ(frame.VoiceRecorder(), nullptr);
        EXPECT_EQ(DeviceVolume(), kUserVolume);
        EXPECT_TRUE(frame.GetActiveView()->IsEnabled());
        // Ends this case's program before the next one starts with another driver.
        EndInProcess(app);
    }
}

TEST_F(VoiceNoteTest, AMicrophoneLostOnceTheRecorderShowsIsSaidOnceAndTheVolumeComesBack)
{
    CJextoFrameWnd& frame = Start();
    ASSERT_TRUE(OpenRecorder());
    // The disk driver's microphone is its file.
    std::filesystem::remove(heardFile);
    // The recorder was opened while the file still existed, so the failure comes only with Record.
    // It must then close by itself, with neither OK nor Cancel tapped.
    Tap(RecorderButton::Record);
    ASSERT_TRUE(RunUntil([&] { return !Recorder(); }));
    const std::vector<std::string> messages = device.TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the wording free.
    EXPECT_EQ(messages[0].rfind("The voice recorder cannot record: ", 0), 0u) << messages[0];
    EXPECT_EQ(DeviceVolume(), kUserVolume);
    EXPECT_TRUE(frame.GetActiveView()->IsEnabled());
    EXPECT_EQ(VoicePictureIndex(), frame.ImageIndex(PIC_NO_VOICE));
}

TEST_F(VoiceNoteTest, TextBeingTypedIsCommittedBeforeTheRecorderOpens)
{
    {
        // The inner block destroys this list before the program starts and loads the text tool
        // from the saved settings.
        NoteList list(device.NoteFile().string());
        list.LoadSettings().PenTool = kPenText;
        ASSERT_TRUE(list.SaveSettings());
    }
    Start();
    auto& view = dynamic_cast<CNoteView&>(*Frame().GetActiveView());
    ASSERT_TRUE(RunUntil([&] { return view.IsVisible(); }));
    ui::testing::Tap(view.ClientToScreen({30, 30}));
    ASSERT_TRUE(RunUntil([&] { return view.IsTextEditOpen(); }));
    ui::testing::TypeText("call back");
    // "call back" has 9 characters; waiting for all of them keeps the microphone's tap from
    // overtaking the typing.
    ASSERT_TRUE(RunUntil([&] { return view.TextEditWindow()->Text().size() == 9; }));
    ASSERT_TRUE(OpenRecorder());
    EXPECT_FALSE(view.IsTextEditOpen());
    Close(RecorderButton::Cancel);
    // Cancel drops the recording but not the text. The view's labels are passed to the note here,
    // before they are read from it.
    app->GetDocument()->UpdateViewsSaveNote();
    const std::vector<TextLabel> labels = app->GetDocument()->GetCurrentNote()->TextLabels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, u"call back");
}

TEST_F(VoiceNoteTest, AVoiceFileNamedOutsideTheInstallFolderIsNeverWrittenOrDeleted)
{
    const std::filesystem::path chime = device.Host(u"\\Windows\\Chime.wav");
    std::filesystem::create_directories(chime.parent_path());
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the program starts.
    std::ofstream(chime, std::ios::binary) << "the device's own sound";
    {
        auto registry = device::Registry::Open(device.Root().RegistryFile());
        auto key = registry->CreateKey(device::RegistryHive::CurrentUser,
                                       u"Software\\Quorvane\\Jexto\\FilePaths");
        // The name climbs two folders and goes down into Windows, to the very file written above.
        ASSERT_EQ(key->SetString(u"TempNoteWavFileName", u"..\\..\\Windows\\Chime.wav"),
                  device::RegistryStatus::Ok);
    }
    Start();
    TapVoiceButton();
    // Nothing is expected to appear, so there is no event to wait for; the loop simply runs for a
    // while to give a recorder the chance to open.
    RunUntil([] { return false; }, 300);
    EXPECT_EQ(Recorder(), nullptr);
    // Sent straight to the frame, this tries the deleting path as well as the recording one.
    // Reading the same text back afterwards shows that neither touched the file.
    Frame().OnCommand(ID_EDIT_ERASEVOICENOTE);
    std::ifstream in(chime, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the device's own sound");
    const std::vector<std::string> messages = device.TakeMessages();
    ASSERT_FALSE(messages.empty());
    for (const std::string& message : messages)
        EXPECT_NE(message.find("not a plain file in Jexto's folder"), std::string::npos) << message;
}

} // namespace
