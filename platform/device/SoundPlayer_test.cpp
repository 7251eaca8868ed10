/*
 * Drives SoundPlayer against a throwaway device folder and judges it by files rather than by ear:
 * SDL's disk driver writes what is played to a raw file and reads a prepared file as its
 * microphone. The fixtures lay out the folder and set the SDL environment variables first, and
 * each test then makes its own player. The variables outlive a test, so every test sets the driver
 * it needs, directly or through its fixture. Calls that return a SystemError are false on success,
 * which is why ASSERT_FALSE marks a call that must work.
 */
#include "platform/device/SoundPlayer.h"

#include "platform/device/DeviceState.h"
#include "platform/testsupport/PlayedSound.h"
#include "platform/testsupport/TestFolder.h"
#include "platform/testsupport/TestProgram.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace device {
namespace {

constexpr int kAmplitude = 20000;

// A mono 16-bit wave of a 440 Hz tone at 22050 samples a second.
std::string ToneWave(int milliseconds)
{
    // The division truncates: 250 ms gives 22050 * 250 / 1000 = 5512 samples. The product is 32
    // bits wide, which holds up to about 194 seconds.
    const uint32_t count = 22050u * static_cast<uint32_t>(milliseconds) / 1000u;
    std::string wave;
    // Wave files are little-endian, so the low byte goes first: 22050, which is 0x5622, becomes 22
    // 56 00 00.
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            wave.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        wave.push_back(static_cast<char>(v));
        wave.push_back(static_cast<char>(v >> 8));
    };
    wave += "RIFF";
    // The RIFF size counts what follows this field: 36 more header bytes and two bytes a sample,
    // so 36 + 11024 = 11060 for 250 ms.
    put32(36 + count * 2);
    wave += "WAVEfmt ";
    // The format chunk is 16 bytes: PCM, one channel, the sample rate, the bytes a second (22050 *
    // 2), the bytes a sample frame and the bits a sample.
    put32(16);
    put16(1);
    put16(1);
    put32(22050);
    put32(44100);
    put16(2);
    put16(16);
    wave += "data";
    put32(count * 2);
    for (uint32_t i = 0; i < count; ++i)
        put16(static_cast<uint16_t>(
            static_cast<int16_t>(std::lround(kAmplitude * std::sin(i * 2 * M_PI * 440 / 22050)))));
    return wave;
}

// Polls every 10 ms and returns as soon as the condition holds. Only the sleeps count towards the
// limit, so a slow condition makes the real wait longer.
template <typename Condition>
bool WaitFor(Condition condition, int milliseconds = 5000)
{
    for (int waited = 0; waited < milliseconds; waited += 10) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One more look, for a condition that came true during the last sleep.
    return condition();
}

class SoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder.Path() / "Windows");
        testsupport::WriteFileText(folder.Path() / "Windows" / "Chime.wav", ToneWave(250));
        output = folder.Path() / "played.raw";
        // Both variables must be in place before a player opens the sound output, so they are set
        // here and not in the tests.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    }

    // The peaks of the left and right channels of what the output played so far.
    std::pair<int, int> Peaks() const { return testsupport::PlayedPeaks(output); }

    testsupport::TestFolder folder;
    std::filesystem::path output;
};

TEST_F(SoundPlayerTest, PlaysOnceAtTheDeviceVolumeOfEachChannelAndTellsTheEndOnce)
{
    // The player exists before the volume changes through a separate DeviceState, so a volume
    // remembered from construction would fail the peaks below.
    SoundPlayer player{DeviceRoot(folder.Path())};
    // Left at full volume, right at a quarter, as another program of the device set it.
    ASSERT_TRUE(DeviceState::Open(DeviceRoot(folder.Path()))->SetWaveVolume(0xFFFF4000));
    // Atomic, because the test polls the count while the player may call back from another thread.
    std::atomic<int> ends{0};
    // The path is in lower case while the file is Chime.wav, so this also checks that device paths
    // ignore case.
    ASSERT_FALSE(player.Play(u"\\windows\\chime.wav", PlayMode::Once, [&] { ++ends; }));
    EXPECT_TRUE(player.IsPlaying());
    ASSERT_TRUE(WaitFor([&] { return ends > 0; }));
    EXPECT_FALSE(player.IsPlaying());
    // Leaves time for a wrong second call to arrive before the count is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(ends, 1);
    const auto [left, right] = Peaks();
    // The tolerance is 20000 / 50 = 400. The right channel's 0x4000 of 0xFFFF is a quarter, so
    // about 5000 is expected there.
    EXPECT_NEAR(left, kAmplitude, kAmplitude / 50);
    EXPECT_NEAR(right, kAmplitude / 4, kAmplitude / 50);
}

TEST_F(SoundPlayerTest, LoopsUntilStoppedWithoutTellingAnEnd)
{
    SoundPlayer player{DeviceRoot(folder.Path())};
    std::atomic<int> ends{0};
    ASSERT_FALSE(player.Play(u"\\Windows\\Chime.wav", PlayMode::Loop, [&] { ++ends; }));
    // The chime lasts 250 ms, so a loop has begun its third round by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_TRUE(player.IsPlaying()) << "well past the sound's own length";
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    // A stop is not an end: the callback stays uncalled although the sound is over.
    EXPECT_EQ(ends, 0);
}

TEST_F(SoundPlayerTest, AFileThatCannotBePlayedIsRefusedAndWhatPlaysGoesOn)
{
    testsupport::WriteFileText(folder.Path() / "Windows" / "Broken.wav", "RIFF this is no wave");
    SoundPlayer player{DeviceRoot(folder.Path())};
    // Looping keeps this sound alive through all four refusals, so IsPlaying below can turn false
    // only if a refused Play disturbed it.
    ASSERT_FALSE(player.Play(u"\\Windows\\Chime.wav", PlayMode::Loop));
    // A missing file, a file with a RIFF start but no wave in it, a folder, and a path that climbs
    // out of the device's root.
    for (const char16_t* path :
         {u"\\Windows\\Missing.wav", u"\\Windows\\Broken.wav", u"\\Windows", u"..\\outside.wav"}) {
        const SystemError error = player.Play(path, PlayMode::Once);
        EXPECT_TRUE(error) << std::string(path, path + std::char_traits<char16_t>::length(path));
        EXPECT_FALSE(error.text.empty());
        EXPECT_TRUE(player.IsPlaying());
    }
}

TEST_F(SoundPlayerTest, AVolumeSetThroughThePlayerIsTheDevicesAndReachesTheSoundThatPlays)
{
    SoundPlayer player{DeviceRoot(folder.Path())};
    // Set before Play, so that not even the first samples are audible; a single loud one would
    // show in the peaks.
    ASSERT_TRUE(player.SetWaveVolume(0));
    ASSERT_FALSE(player.Play(u"\\Windows\\Chime.wav", PlayMode::Loop));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(Peaks(), std::make_pair(0, 0)) << "silent at volume 0";
    // Both halves are equal, so the two channels must come out alike.
    ASSERT_TRUE(player.SetWaveVolume(0x88888888));
    EXPECT_EQ(DeviceState::Open(DeviceRoot(folder.Path()))->GetWaveVolume(), 0x88888888u);
    // Sound queued before the change may still be silent, so wait until the new volume shows in
    // the output.
    ASSERT_TRUE(WaitFor([&] { return Peaks().first > 0; }));
    // The peak grows as more of the tone is written; this lets a full-height wave pass before it
    // is measured.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // 0x8888 is 34952, so 20000 * 34952 / 65535 gives 10666. The product stays within a 32-bit
    // int.
    const int expected = kAmplitude * 0x8888 / 0xFFFF;
    EXPECT_NEAR(Peaks().first, expected, kAmplitude / 50);
    EXPECT_NEAR(Peaks().second, expected, kAmplitude / 50);
}

TEST(SoundPlayerFallbackTest, WithoutAnOutputToOpenTheSoundPlaysSilently)
{
    testsupport::TestFolder folder;
    std::filesystem::create_directories(folder.Path() / "Windows");
    testsupport::WriteFileText(folder.Path() / "Windows" / "Chime.wav", ToneWave(100));
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SoundPlayer player{DeviceRoot(folder.Path())};
    std::atomic<int> ends{0};
    EXPECT_FALSE(player.Play(u"\\Windows\\Chime.wav", PlayMode::Once, [&] { ++ends; }));
    // The end must still be told without an output, or a caller waiting for it would hang.
    EXPECT_TRUE(WaitFor([&] { return ends == 1; }));
}

// Runs in a child process, so that redirecting stderr and choosing another driver do not touch the
// test program itself.
TEST(SoundPlayerFallbackTest, AMachineWithoutASoundCardIsSaidOnceAndTheSoundLibraryStaysQuiet)
{
    testsupport::TestFolder folder;
    std::filesystem::create_directories(folder.Path() / "Windows");
    testsupport::WriteFileText(folder.Path() / "Windows" / "Chime.wav", ToneWave(50));
    const std::filesystem::path said = folder.Path() / "stderr.txt";
    // A card that no machine has, through the driver that prints its probes.
    const pid_t child = testsupport::RunInChild([&] {
        // A result of its own, so that a failed redirect is not taken for a player that said
        // nothing.
        if (!std::freopen(said.c_str(), "w", stderr))
            return 2;
        setenv("SDL_AUDIODRIVER", "alsa", 1);
        setenv("AUDIODEV", "hw:99", 1);
        // Two players in one process, yet one line is expected below: the message is given once a
        // process, not once a player.
        for (int i = 0; i < 2; ++i) {
            SoundPlayer player{DeviceRoot(folder.Path())};
            player.Play(u"\\Windows\\Chime.wav", PlayMode::Once);
        }
        std::fflush(stderr);
        return 0;
    });
    // The child must have ended before its output is read, or the text could be incomplete.
    ASSERT_EQ(testsupport::WaitForChild(child), 0);
    EXPECT_EQ(testsupport::ReadFileText(said),
              "device: there is no sound output on this machine; sounds play silently\n");
}

// ---- Recording ----

// What the disk driver's microphone hears: 16-bit mono samples in the recording format.
std::vector<int16_t> HeardSamples(int count)
{
    // The height climbs from 9000 to 13800 over 97 samples and starts again, so the waves differ
    // from each other and a shifted or damaged copy does not pass for the original.
    std::vector<int16_t> samples;
    for (int i = 0; i < count; ++i)
        samples.push_back(static_cast<int16_t>(std::lround(
            (9000 + (i % 97) * 50) * std::sin(i * 2 * M_PI * 330 / SoundPlayer::kRecordingRate))));
    return samples;
}

void WriteRaw(const std::filesystem::path& path, const std::vector<int16_t>& samples)
{
    std::string bytes;
    // The cast to unsigned keeps the sign out of the shift: -2 is 0xFFFE and is written as FE FF.
    for (int16_t s : samples) {
        bytes.push_back(static_cast<char>(static_cast<uint16_t>(s) & 0xFF));
        bytes.push_back(static_cast<char>(static_cast<uint16_t>(s) >> 8));
    }
    testsupport::WriteFileText(path, bytes);
}

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, which differs
// from every text these tests expect.
std::string FileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Names(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted to compare with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

class RecordingTest : public SoundPlayerTest {
protected:
    void SetUp() override
    {
        // The base comes first: it sets the disk driver that the microphone file below depends on.
        SoundPlayerTest::SetUp();
        std::filesystem::create_directories(folder.Path() / "Voice");
        // Known old content lets a test see whether a recording touched the file too early or
        // after a failure.
        testsupport::WriteFileText(Target(), "the old recording");
        // A quarter of a second of samples, well within the time Listen() waits.
        heard = HeardSamples(SoundPlayer::kRecordingRate / 4);
        WriteRaw(folder.Path() / "heard.raw", heard);
        setenv("SDL_DISKAUDIOFILEIN", (folder.Path() / "heard.raw").c_str(), 1);
    }
    std::filesystem::path Target() const { return folder.Path() / "Voice" / "Note.wav"; }
    // Long enough for the disk driver's microphone to have heard the whole of its file.
    static void Listen() { std::this_thread::sleep_for(std::chrono::milliseconds(700)); }

    std::vector<int16_t> heard;
};

TEST_F(RecordingTest, WhatTheMicrophoneHeardBecomesTheFileOnlyOnceStoppedAndPlaysBack)
{
    SoundPlayer player{DeviceRoot(folder.Path())};
    ASSERT_FALSE(player.CheckMicrophone());
    // The lower-case path must find the existing Note.wav; a second file under the other spelling
    // would show in the list of names below.
    ASSERT_FALSE(player.StartRecording(u"\\voice\\note.wav"));
    EXPECT_TRUE(player.IsRecording());
    Listen();
    EXPECT_EQ(FileText(Target()), "the old recording") << "untouched while recording";
    ASSERT_FALSE(player.StopRecording());
    EXPECT_FALSE(player.IsRecording());
    // Nothing but the target may remain, so a side file used while recording has to be gone.
    EXPECT_EQ(Names(Target().parent_path()), std::vector<std::string>{"Note.wav"});

    // A 16-bit mono PCM wave whose samples hold what was heard.
    const std::string wave = FileText(Target());
    // A header of 44 bytes and at least something after it. Being an assertion, it also keeps the
    // fixed offsets below within the text.
    ASSERT_GT(wave.size(), 44u);
    // Each byte is made unsigned before it is combined; a negative char would otherwise fill the
    // upper bits with ones.
    auto u16 = [&](size_t at) {
        return static_cast<uint16_t>(static_cast<uint8_t>(wave[at]) |
                                     static_cast<uint8_t>(wave[at + 1]) << 8);
    };
    auto u32 = [&](size_t at) { return u16(at) | static_cast<uint32_t>(u16(at + 2)) << 16; };
    EXPECT_EQ(wave.substr(0, 4), "RIFF");
    // The RIFF size leaves out the tag and the size field, 8 bytes; the data size further down
    // leaves out the whole header, 44 bytes.
    EXPECT_EQ(u32(4), wave.size() - 8);
    EXPECT_EQ(wave.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1);
    EXPECT_EQ(u16(22), 1);
    EXPECT_EQ(u32(24), static_cast<uint32_t>(SoundPlayer::kRecordingRate));
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(wave.substr(36, 4), "data");
    EXPECT_EQ(u32(40), wave.size() - 44);
    std::vector<int16_t> recorded;
    for (size_t at = 44; at + 1 < wave.size(); at += 2)
        recorded.push_back(static_cast<int16_t>(u16(at)));
    // The recording may hold other samples before and after the microphone's file, so the heard
    // ones are searched for as one unbroken run.
    EXPECT_NE(std::search(recorded.begin(), recorded.end(), heard.begin(), heard.end()),
              recorded.end());

    EXPECT_FALSE(player.Play(u"\\Voice\\Note.wav", PlayMode::Once));
    // Nothing else has been played in this test, so such a peak can come only from the recording,
    // whose waves are at least about 9000 high.
    EXPECT_TRUE(WaitFor([&] { return Peaks().first > 8000; }));
}

// The file size limit makes the side file's writing fail part way, as a full store would.
class FileSizeLimit {
public:
    // Lowers the limit for the whole process until the object is destroyed.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // The signal's default action ends the process. Ignored, it lets the write past the limit
        // fail with an error, so it is set before the limit.
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        // Only the soft limit changes; a lowered hard limit could not be raised again without
        // privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The reverse order: the limit is lifted before the signal gets its old handler back.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_old{};
    void (*m_signal)(int) = nullptr;
};

TEST_F(RecordingTest, ARecordingThatCannotBeWrittenWholeLeavesTheFileAsItWas)
{
    // The output goes where the size limit does not reach.
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    {
        SoundPlayer player{DeviceRoot(folder.Path())};
        ASSERT_FALSE(player.StartRecording(u"\\Voice\\Note.wav"));
        Listen();
        // Declared after the player and inside this block, so the limit is lifted before the
        // player is destroyed and before the files are checked.
        FileSizeLimit limit(4096);
        const SystemError error = player.StopRecording();
        EXPECT_TRUE(error);
        EXPECT_FALSE(error.text.empty());
    }
    EXPECT_EQ(FileText(Target()), "the old recording");
    EXPECT_EQ(Names(Target().parent_path()), std::vector<std::string>{"Note.wav"});

    // A folder where the file should be is left as it is.
    std::filesystem::create_directories(folder.Path() / "Voice" / "Folder.wav" / "inside");
    // Recording to a folder's name is accepted at the start and fails only at the stop. The entry
    // inside shows that the folder was neither replaced nor emptied.
    SoundPlayer player{DeviceRoot(folder.Path())};
    ASSERT_FALSE(player.StartRecording(u"\\Voice\\Folder.wav"));
    Listen();
    EXPECT_TRUE(player.StopRecording());
    EXPECT_EQ(Names(folder.Path() / "Voice"), (std::vector<std::string>{"Folder.wav", "Note.wav"}));
    EXPECT_EQ(Names(folder.Path() / "Voice" / "Folder.wav"), std::vector<std::string>{"inside"});
}

TEST_F(RecordingTest, ACancelledRecordingWritesNothingAndAStopWithoutOneIsRefused)
{
    SoundPlayer player{DeviceRoot(folder.Path())};
    // No recording has been started, so there is nothing to stop and an error is returned; the
    // same holds after the cancel below.
    EXPECT_TRUE(player.StopRecording());
    ASSERT_FALSE(player.StartRecording(u"\\Voice\\Note.wav"));
    Listen();
    player.CancelRecording();
    EXPECT_FALSE(player.HasRecordingOpen());
    EXPECT_TRUE(player.StopRecording());
    EXPECT_EQ(FileText(Target()), "the old recording");
    // A path outside the device's root is refused at the start, before anything is recorded.
    EXPECT_TRUE(player.StartRecording(u"..\\outside.wav"));
}

TEST_F(RecordingTest, WithoutASoundCardRecordingIsRefusedWithAReasonAndPlayingGoesOn)
{
    // Replaces the disk driver the fixture chose, and must do so before the player is used.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SoundPlayer player{DeviceRoot(folder.Path())};
    const SystemError checked = player.CheckMicrophone();
    EXPECT_TRUE(checked);
    EXPECT_FALSE(checked.text.empty());
    EXPECT_TRUE(player.StartRecording(u"\\Voice\\Note.wav"));
    EXPECT_FALSE(player.HasRecordingOpen());
    EXPECT_EQ(FileText(Target()), "the old recording");
    // After two refusals on the recording side, the same player still accepts a sound.
    EXPECT_FALSE(player.Play(u"\\Windows\\Chime.wav", PlayMode::Once));
}

TEST(ScaleSampleTest, KeepsSilencesAndScalesBetween)
{
    // Full volume must return both extremes unchanged. In between, -20000 at 0x8000 is -10000.15
    // and must give -10000, so rounding down to -10001 would fail.
    const struct {
        int16_t sample;
        uint16_t volume;
        int16_t expected;
    } cases[] = {{32767, 0xFFFF, 32767},
                 {-32768, 0xFFFF, -32768},
                 {20000, 0, 0},
                 {-20000, 0x8000, -10000},
                 {1000, 0x4000, 250}};
    for (const auto& c : cases)
        EXPECT_EQ(ScaleSample(c.sample, c.volume), c.expected) << c.sample << " at " << c.volume;
}

} // namespace
} // namespace device
