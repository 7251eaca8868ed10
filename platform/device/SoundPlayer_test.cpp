/*
 * Plays generated tones through SDL's disk driver, which writes the output to a file instead of a
 * sound card, and checks the loudness of what was written. The fixture creates a device folder
 * with one short tone and points SDL at a raw file beside it; the tests then compare the channel
 * peaks with the tone's amplitude scaled by the volume. Playback runs on SDL's thread, so the
 * tests poll or sleep before they look. The fallback and scaling tests do without the fixture.
 */
#include "platform/device/SoundPlayer.h"

#include "platform/device/DeviceState.h"
#include "platform/testsupport/PlayedSound.h"
#include "platform/testsupport/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    // Whole samples only: 250 ms gives 22050 * 250 / 1000 = 5512.
    const uint32_t count = 22050u * static_cast<uint32_t>(milliseconds) / 1000u;
    std::string wave;
    // Wave files store numbers low byte first, so the bytes are written by shifting, whatever the
    // machine's own order.
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            wave.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        wave.push_back(static_cast<char>(v));
        wave.push_back(static_cast<char>(v >> 8));
    };
    wave += "RIFF";
    // The size of all that follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for
    // the data header, then 2 for each sample.
    put32(36 + count * 2);
    wave += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(22050);
    // Bytes per second: 22050 samples of 2 bytes in one channel.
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

// Polls every 10 ms until the condition holds, and checks once more after the time is up so that a
// change during the last sleep still counts.
template <typename Condition>
bool WaitFor(Condition condition, int milliseconds = 5000)
{
    for (int waited = 0; waited < milliseconds; waited += 10) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

class SoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder.Path() / "Windows");
        testsupport::WriteFileText(folder.Path() / "Windows" / "Chime.wav", ToneWave(250));
        output = folder.Path() / "played.raw";
        // Must be set before a test's first Play, which is when the player opens its output.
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
    SoundPlayer player{DeviceRoot(folder.Path())};
    // Left at full volume, right at a quarter, as another program of the device set it.
    ASSERT_TRUE(DeviceState::Open(DeviceRoot(folder.Path()))->SetWaveVolume(0xFFFF4000));
    std::atomic<int> ends{0};
    // The lower-case path must find Windows/Chime.wav, since device paths ignore case.
    ASSERT_FALSE(player.Play(u"\\windows\\chime.wav", PlayMode::Once, [&] { ++ends; }));
    EXPECT_TRUE(player.IsPlaying());
    ASSERT_TRUE(WaitFor([&] { return ends > 0; }));
    EXPECT_FALSE(player.IsPlaying());
    // A buffer of 1024 frames lasts about 46 ms, so this leaves time for further buffers in which
    // a second end would show.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(ends, 1);
    const auto [left, right] = Peaks();
    EXPECT_NEAR(left, kAmplitude, kAmplitude / 50);
    // 0x4000 of 0xFFFF is a quarter, so the right peak should be near 5000; the tolerance is 400.
    EXPECT_NEAR(right, kAmplitude / 4, kAmplitude / 50);
}

TEST_F(SoundPlayerTest, LoopsUntilStoppedWithoutTellingAnEnd)
{
    SoundPlayer player{DeviceRoot(folder.Path())};
    std::atomic<int> ends{0};
    ASSERT_FALSE(player.Play(u"\\Windows\\Chime.wav", PlayMode::Loop, [&] { ++ends; }));
    // Nearly three times the tone's 250 ms, so the sound must have started over.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_TRUE(player.IsPlaying()) << "well past the sound's own length";
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(ends, 0);
}

TEST_F(SoundPlayerTest, AFileThatCannotBePlayedIsRefusedAndWhatPlaysGoesOn)
{
    testsupport::WriteFileText(folder.Path() / "Windows" / "Broken.wav", "RIFF this is no wave");
    SoundPlayer player{DeviceRoot(folder.Path())};
    // Looping keeps this sound from ending by itself while the refusals are checked.
    ASSERT_FALSE(player.Play(u"\\Windows\\Chime.wav", PlayMode::Loop));
    // One path for each refusal: no such file, a file that does not decode, a folder, and a path
    // outside the device.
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
    // Set before Play, which reads the volume back from the device state.
    ASSERT_TRUE(player.SetWaveVolume(0));
    ASSERT_FALSE(player.Play(u"\\Windows\\Chime.wav", PlayMode::Loop));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(Peaks(), std::make_pair(0, 0)) << "silent at volume 0";
    ASSERT_TRUE(player.SetWaveVolume(0x88888888));
    EXPECT_EQ(DeviceState::Open(DeviceRoot(folder.Path()))->GetWaveVolume(), 0x88888888u);
    ASSERT_TRUE(WaitFor([&] { return Peaks().first > 0; }));
    // Peaks cover everything played so far, so the silence before the change does not lower them.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // 20000 * 34952 / 65535 is 10666 after truncation.
    const int expected = kAmplitude * 0x8888 / 0xFFFF;
    EXPECT_NEAR(Peaks().first, expected, kAmplitude / 50);
    EXPECT_NEAR(Peaks().second, expected, kAmplitude / 50);
}

TEST(SoundPlayerFallbackTest, WithoutAnOutputToOpenTheSoundPlaysSilently)
{
    testsupport::TestFolder folder;
    std::filesystem::create_directories(folder.Path() / "Windows");
    testsupport::WriteFileText(folder.Path() / "Windows" / "Chime.wav", ToneWave(100));
    // SDL's init fails on an unknown driver name, which sends the player to the silent driver.
    // Fixture tests set the variable again in SetUp, so this value does not reach them.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SoundPlayer player{DeviceRoot(folder.Path())};
    std::atomic<int> ends{0};
    EXPECT_FALSE(player.Play(u"\\Windows\\Chime.wav", PlayMode::Once, [&] { ++ends; }));
    // The end arrives only if the silent driver really consumes the samples through Fill.
    EXPECT_TRUE(WaitFor([&] { return ends == 1; }));
}

TEST(ScaleSampleTest, KeepsSilencesAndScalesBetween)
{
    // The first two rows are the extremes of the sample range, which full volume must return
    // unchanged.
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
