// Voice notes in the real program on a device laid out by jexto-device, used through the display
// server, with the device's sound on SDL's disk driver: the microphone hears a file of known samples
// and what is played is written to another.
#include "app/frame/JextoTesting.h"

#include "Shared/Note.h"
#include "Shared/NoteList.h"
#include "Shared/NoteSettings.h"
#include "platform/device/SoundPlayer.h"
#include "platform/testsupport/PlayedSound.h"
#include "platform/testsupport/TestProgram.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uint16_t kYellowNote = 2;
constexpr gdi::Colour kYellow{255, 255, 0};
constexpr gdi::Colour kRecorderFace{0xD8, 0xD8, 0xD8};
// The 240 x 320 screen at 96 dpi: the note tool bar's buttons are 23 pixels square in a bar of 25,
// and the recorder is a bar of 26-pixel buttons above a 16-pixel status line across the top.
const device::ScreenProfile kScreen{240, 320, 96};

// How far the process has read a file it holds open; none while it holds it not.
std::optional<long long> ReadPosition(int pid, const fs::path& file)
{
    std::error_code error;
    const fs::path fds = "/proc/" + std::to_string(pid) + "/fd";
    for (const fs::directory_entry& fd : fs::directory_iterator(fds, error)) {
        if (fs::read_symlink(fd.path(), error) != fs::canonical(file, error))
            continue;
        std::ifstream info("/proc/" + std::to_string(pid) + "/fdinfo/" +
                           fd.path().filename().string());
        std::string key;
        long long position = 0;
        if (info >> key >> position && key == "pos:")
            return position;
    }
    return std::nullopt;
}

class VoiceNoteEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto run = device.InstallPackage();
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        device.WriteNotes({{kYellowNote}});
        NoteList list(device.NoteFile().string());
        list.LoadSettings().AlarmVolume = 15;
        ASSERT_TRUE(list.SaveSettings());
        heard = testsupport::WriteHeardTone(heardFile, device::SoundPlayer::kRecordingRate);
    }

    std::unique_ptr<testsupport::BackgroundProgram> StartJexto()
    {
        auto jexto = device.StartProgram("qvga", {},
                                         {{"SDL_AUDIODRIVER", "disk"},
                                          {"SDL_DISKAUDIOFILE", played.string()},
                                          {"SDL_DISKAUDIOFILEIN", heardFile.string()}});
        EXPECT_TRUE(ui::testing::RunUntil(
            [&] {
                return ui::testing::ScreenPixel({area.left + 60, area.top + 60}) == kYellow;
            },
            30000))
            << "the program shows its yellow note";
        return jexto;
    }

    // Opens the recorder with the tool bar's microphone and waits for it to show.
    void OpenRecorder()
    {
        ui::testing::Tap({area.left + 6 * 23 + 11, area.bottom - 13});
        ASSERT_TRUE(ui::testing::RunUntil([&] {
            return ui::testing::ScreenPixel({area.right - 10, area.top + 34}) == kRecorderFace;
        })) << "the recorder shows";
    }
    // Button i of the recorder's n buttons.
    void TapRecorderButton(int i, int n)
    {
        const int width = area.Width();
        ui::testing::Tap({area.left + (width * i / n + width * (i + 1) / n) / 2, area.top + 13});
    }
    std::optional<std::vector<int16_t>> StoredRecording()
    {
        NoteList list(device.NoteFile().string());
        auto note = list.LoadNote(0);
        if (!note || !note->HasVoice())
            return std::nullopt;
        const fs::path wav = device.Folder() / "stored.wav";
        if (!note->ExportVoice(wav.string()))
            return std::nullopt;
        return testsupport::ReadSamples(wav, 44);
    }

    TestDevice device;
    const gdi::Rect area = ui::LayOutScreen(kScreen).content;
    fs::path played = device.Folder() / "played.raw";
    fs::path heardFile = device.Folder() / "heard.raw";
    std::vector<int16_t> heard;
};

TEST_F(VoiceNoteEndToEndTest, ARecordingMadeWithTheRecorderIsInTheNoteFileAndPlaysBack)
{
    auto jexto = StartJexto();
    OpenRecorder();
    // Record, Play, Stop, OK, Cancel.
    TapRecorderButton(0, 5);
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        return ReadPosition(jexto->Pid(), heardFile) ==
               static_cast<long long>(fs::file_size(heardFile));
    })) << "the microphone hears its whole file";
    TapRecorderButton(2, 5);
    TapRecorderButton(3, 5);
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        const auto stored = StoredRecording();
        return stored && testsupport::HoldsRun(*stored, heard);
    })) << "OK stores the recording into the note file";

    // The note's recording opens for playing: Play, Stop, OK, Cancel.
    OpenRecorder();
    TapRecorderButton(0, 4);
    std::vector<int16_t> expected;
    for (size_t i = 0; i < 2000; ++i)
        for (int channel = 0; channel < 2; ++channel)
            expected.push_back(device::ScaleSample(heard[i], 0xFFFF));
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        return testsupport::HoldsRun(testsupport::ReadSamples(played), expected);
    })) << "the recording is heard";
    TapRecorderButton(3, 4);
    ASSERT_EQ(kill(jexto->Pid(), SIGTERM), 0);
    EXPECT_EQ(jexto->WaitForEnd(), 0);
    EXPECT_TRUE(testsupport::HoldsRun(StoredRecording().value_or(std::vector<int16_t>{}), heard));
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

} // namespace
