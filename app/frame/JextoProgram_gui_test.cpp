// The real program on a device laid out by jexto-device, on the display, as a person starts it.
#include "app/frame/JextoTesting.h"

#include "Shared/NoteList.h"
#include "platform/testsupport/TestFolder.h"

#include "platform/device/InstanceLock.h"
#include "platform/testsupport/TestProgram.h"
#include "platform/device/TextEncoding.h"
#include "platform/device/TimedStart.h"
#include "platform/device/WindowStation.h"

#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/FrameWindow.h"

#include <gtest/gtest.h>

#include <csignal>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Starts the installed Jexto executable as a process of its own and judges it from outside: by
// screen pixels, its output lines, the window station, logged messages, exit codes and the files
// it leaves. The fixture installs the package on a test device first, and the tests hand their
// programs an environment that names that device. A test lays notes, registry or locks before the
// start, because the program meets them while starting. Copies that should stay up run in the
// background; starts that should end by themselves run to their exit code under a time limit.
// Screen, focus and messages change a little after their cause, so most checks on them poll.
constexpr char16_t kJexto[] = u"\\Program Files\\Jexto\\Jexto.exe";

// Plain ints, so a difference between two channels can go below zero before std::abs takes it.
struct Rgb {
    int red, green, blue;
};

// Near enough: the screen shows the note colours at 16 bits per pixel.
bool Near(const Rgb& a, const Rgb& b)
{
    // Each channel is judged alone: 156 matches a pixel of 148 but not 147. Pale blue (206, 206,
    // 255) and white stay apart, since their reds differ by 49.
    return std::abs(a.red - b.red) <= 8 && std::abs(a.green - b.green) <= 8 &&
           std::abs(a.blue - b.blue) <= 8;
}

// GoogleTest builds a new fixture for each test, so no test sees the notes or messages of another.
// Programs and locks held in a test body are destroyed before the device member is.
class JextoProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto run = device.InstallPackage();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so nothing is started from
        // a package that did not install.
        ASSERT_EQ(run.exitCode, 0) << run.errors;
    }

    // Built anew on each call, so a caller may change its copy. The test for the waiting box
    // erases JEXTO_MESSAGE_LOG from its copy to get the message on the screen instead of in the
    // log.
    testsupport::Environment Environment() const
    {
        return {{"JEXTO_DEVICE_ROOT", device.Root().HostFolder().string()},
                {"JEXTO_MESSAGE_LOG", device.MessageLog().string()},
                {"JEXTO_TRACE_CHANNEL", "1"}};
    }

    // Jexto with the word, or through `wrapper` (a program and its arguments) that starts it.
    std::unique_ptr<testsupport::BackgroundProgram>
    StartJexto(const std::string& word, std::vector<std::string> wrapper = {})
    {
        // An empty word is still passed, as one empty argument. With the setpriv wrapper the list
        // becomes setpriv, --bounding-set, -dac_override, Jexto.exe, word; its first entry is then
        // split off as the file to run.
        std::vector<std::string> args{device.Host(kJexto).string(), word};
        args.insert(args.begin(), wrapper.begin(), wrapper.end());
        // A copy, not a reference: the erase that follows moves the other entries down over this
        // one.
        const std::string file = args.front();
        args.erase(args.begin());
        auto program = std::make_unique<testsupport::BackgroundProgram>(file, args, Environment());
        // Up once its frame is in the window station.
        auto station = device::WindowStation::Open(device.Root());
        // The owner must be the process started here, which also holds behind setpriv, as that
        // replaces itself with the program and keeps the pid. A failed wait is recorded, but the
        // program is still returned and the test goes on.
        EXPECT_TRUE(testsupport::WaitUntil([&] {
            for (const auto& window : station->ListWindows())
                if (window.owner.pid == program->Pid() && !window.channel.empty())
                    return true;
            return false;
        }));
        ui::testing::Flush();
        return program;
    }

    // The colour the screen shows at a point, read from a screenshot saved as `name`.
    Rgb ScreenColour(const std::string& name, gdi::Point at)
    {
        const std::string path = std::string(SCREENSHOT_DIR) + "/" + name;
        // The picture is for whoever looks into a failure. The returned colour comes from a
        // reading of its own, not from the saved file.
        EXPECT_TRUE(ui::testing::SaveScreenshot(path));
        const gdi::Colour pixel = ui::testing::ScreenPixel(at);
        return {pixel.red, pixel.green, pixel.blue};
    }

    // Waits until the note area shows the colour (the window paints a moment after it shows).
    bool NoteAreaShows(const Rgb& colour, const std::string& name)
    {
        // Lives outside the lambda so that the failure text can name the last colour read.
        Rgb seen{};
        const bool shown = testsupport::WaitUntil(
            [&] {
                seen = ScreenColour(name, kInNote);
                return Near(seen, colour);
            },
            20s);
        EXPECT_TRUE(shown) << "the note area shows " << seen.red << "," << seen.green << ","
                           << seen.blue;
        // The failure is already recorded here; the result lets a caller stop with ASSERT_TRUE
        // where later steps depend on the colour.
        return shown;
    }

    // One pixel stands for the whole note area, so what a test draws must stay off it. The pen
    // stroke further down runs at y 300 and leaves it bare.
    static constexpr gdi::Point kInNote{240, 200};
    TestDevice device;
};

TEST_F(JextoProgramTest, AnIndexStartShowsItsNoteAndLaterStartsReachTheRunningCopy)
{
    device.WriteNotes(ColouredNotes(14)); // note 12 is purple, note 5 blue
    // The number before "Index" picks the note: 12 gives the purple one checked next.
    auto jexto = StartJexto("12Index");
    EXPECT_TRUE(NoteAreaShows({156, 0, 100}, "jexto-window.png"));

    // "Notified" reaches the running copy; the later copy ends without a window of its own.
    const auto notified =
        testsupport::RunProgram(device.Host(kJexto), {"Notified"}, Environment(), 30s);
    EXPECT_EQ(notified.exitCode, 0) << notified.errors;
    // Lines come in the order the running copy wrote them, so the line of each start is read
    // before the next start is made.
    EXPECT_EQ(jexto->ReadLine(), "channel: took MSG_JEXTO_SHOW_ANY_ELAPSED_ALARM(0, 0)");

    // An Index start hands over the note of the next alarm: the running copy shows it.
    device.SetNextAlarmId(5);
    const auto index = testsupport::RunProgram(device.Host(kJexto), {"3Index"}, Environment(), 30s);
    EXPECT_EQ(index.exitCode, 0) << index.errors;
    // The word said 3 and the next alarm was set to 5. The two differ on purpose of the check: a 3
    // here would mean the number in the word had been passed on.
    EXPECT_EQ(jexto->ReadLine(), "channel: took MSG_JEXTO_SWITCH_NOTE(5, 0)");
    EXPECT_TRUE(NoteAreaShows({0, 0, 206}, "jexto-switched.png"));

    auto station = device::WindowStation::Open(device.Root());
    const auto windows = station->ListWindows();
    // Fatal, because front() on an empty list is undefined.
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows.front().owner.pid, jexto->Pid());
    EXPECT_EQ(windows.front().title, u"Jexto");
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

TEST_F(JextoProgramTest, ALaterStartBringsTheRunningCopyForwardOnTheScreenWithTheFocus)
{
    device.WriteNotes({{2}}); // yellow
    auto jexto = StartJexto("-1");
    ASSERT_TRUE(NoteAreaShows({255, 255, 0}, "jexto-in-front.png"));

    // Another program's window comes up over it and takes the keyboard.
    ui::FrameWindow other;
    ASSERT_TRUE(other.Create(nullptr, "Other"));
    other.Show(true);
    // White in place of yellow proves the other window really covers the note; without this the
    // yellow seen later would prove nothing.
    ASSERT_TRUE(NoteAreaShows({255, 255, 255}, "jexto-covered.png"));
    // The focus must first be with this test's own process, or the check in the loop could pass
    // without the focus having moved.
    ASSERT_TRUE(
        testsupport::WaitUntil([] { return ui::testing::FocusedProcess() == getpid(); }, 10s));

    for (const char* word : {"New", "Notified"}) {
        SCOPED_TRACE(word);
        const auto later = testsupport::RunProgram(device.Host(kJexto), {word}, Environment(), 30s);
        EXPECT_EQ(later.exitCode, 0) << later.errors;
        EXPECT_TRUE(NoteAreaShows({255, 255, 0}, "jexto-brought-forward.png"));
        EXPECT_TRUE(testsupport::WaitUntil(
            [&] { return ui::testing::FocusedProcess() == jexto->Pid(); }, 10s))
            << "the keyboard focus is with the running copy";
        // Covers the running copy again and takes the colour back to white, so the second word has
        // to bring the window forward by itself.
        other.Show(true);
        ASSERT_TRUE(NoteAreaShows({255, 255, 255}, "jexto-covered.png"));
    }
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

TEST_F(JextoProgramTest, TheProgramFollowsTheScreenAndTheInputPanelWhenAnotherProgramChangesThem)
{
    const auto tool = [&](std::vector<std::string> args) {
        // Puts the device in front of the command: {"screen", "480x560@192"} becomes --root, the
        // folder, screen, 480x560@192.
        args.insert(args.begin(), {"--root", device.Root().HostFolder().string()});
        const auto run = testsupport::RunProgram(JEXTO_DEVICE_TOOL, args);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
    };
    device.WriteNotes({{3}}); // pale blue
    const Rgb paleBlue{206, 206, 255};
    // Started on a shorter screen: low on the screen is the tool bar, not the note.
    tool({"screen", "480x560@192"});
    auto jexto = StartJexto("");
    ASSERT_TRUE(NoteAreaShows(paleBlue, "jexto-short-screen.png"));
    // At y 480 this point lies in the tool bar on the 560 high screen and in the note on the 640
    // high one, so its colour tells whether the window grew.
    constexpr gdi::Point kLow{240, 480};
    EXPECT_FALSE(Near(ScreenColour("jexto-short-screen.png", kLow), paleBlue));

    // The screen grows: the window takes it, and the note grows into the new area.
    tool({"screen", "480x640@192"});
    // The second value packs the new screen: width from bit 32, height from bit 16, and the number
    // after the @ below that. 480x640@192 gives 2061626245312. The int64_t is needed because 480
    // shifted by 32 does not fit an int.
    EXPECT_EQ(jexto->ReadLine(),
              "channel: took WM_SETTINGCHANGE(250, " +
                  std::to_string((int64_t{480} << 32) | (int64_t{640} << 16) | 192) + ")");
    Rgb seen{};
    // The line just read shows that the message was taken, not that the window has been painted
    // again, so the pixel is polled.
    EXPECT_TRUE(testsupport::WaitUntil(
        [&] {
            seen = ScreenColour("jexto-tall-screen.png", kLow);
            return Near(seen, paleBlue);
        },
        20s))
        << "low on the screen shows " << seen.red << "," << seen.green << "," << seen.blue;

    // A stroke, then the input panel raised and lowered by another program: the note view is made
    // anew from what the old one stored, so the stroke is still there.
    constexpr gdi::Point kOnStroke{240, 300};
    // Passes through (240, 300), the point sampled as kOnStroke.
    ui::testing::PenStroke({{120, 300}, {180, 300}, {240, 300}, {300, 300}, {360, 300}});
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] { return !Near(ScreenColour("jexto-stroke.png", kOnStroke), paleBlue); }, 20s));
    // The ink is taken from the screen as the measure for later, so the test needs no pen colour
    // of its own.
    const Rgb ink = ScreenColour("jexto-stroke.png", kOnStroke);
    tool({"input-panel", "up"});
    EXPECT_EQ(jexto->ReadLine(), "channel: took WM_SETTINGCHANGE(224, 0)");
    tool({"input-panel", "down"});
    // Up and down report the same values, so each line is read right after its own command to keep
    // the two apart.
    EXPECT_EQ(jexto->ReadLine(), "channel: took WM_SETTINGCHANGE(224, 0)");
    EXPECT_TRUE(NoteAreaShows(paleBlue, "jexto-panel-down.png"));
    EXPECT_TRUE(Near(ScreenColour("jexto-panel-down.png", kOnStroke), ink));
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
    // An ended program would give an exit code, and even a code of 0 counts as true here; only the
    // empty result of a running one passes.
    EXPECT_FALSE(jexto->WaitForEnd(0s)) << "the program runs on";
}

TEST_F(JextoProgramTest, AStartWordThatIsNotUtf8IsAnOrdinaryStartWithNothingInFront)
{
    device.WriteNotes(ColouredNotes(14)); // note 0 is white, note 12 purple
    // The byte 0xFF occurs nowhere in valid UTF-8. The part before it would choose purple note 12
    // if it were used alone, so white shows that the whole word was dropped.
    auto jexto = StartJexto("12Index\xff");
    EXPECT_TRUE(NoteAreaShows({255, 255, 255}, "jexto-undecodable-word.png"))
        << "note 0, not note 12";
    // Nothing of the toolkit's stands over the window.
    for (const gdi::Point at : {gdi::Point{240, 80}, gdi::Point{120, 300}, gdi::Point{360, 400}})
        EXPECT_TRUE(Near(ScreenColour("jexto-undecodable-word.png", at), {255, 255, 255}))
            << at.x << "," << at.y;
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

TEST_F(JextoProgramTest, AnInstalledProgramFindsThePlatformsLibrariesOnTheDeviceOnly)
{
    // A library missing on the device is missing for each program, not loaded from the build.
    std::filesystem::remove(device.Host(u"\\Program Files\\Jexto\\libplatform_device.so"));
    // Jexto and the two programs installed beside it are each tried, as each has to look for the
    // library by itself.
    for (const char16_t* program : {kJexto, u"\\Program Files\\Jexto\\Tovik.exe",
                                    u"\\Program Files\\Jexto\\JextoNotifier.exe"}) {
        SCOPED_TRACE(device::ToUtf8(program));
        const auto run = testsupport::RunProgram(device.Host(program), {}, Environment(), 30s);
        // 127 is the dynamic loader's exit code when it cannot open a library. The program's own
        // code never ran, which is also why no message is expected at the end.
        EXPECT_EQ(run.exitCode, 127);
        EXPECT_NE(run.errors.find("libplatform_device.so: cannot open shared object file"),
                  std::string::npos)
            << run.errors;
    }
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

TEST_F(JextoProgramTest, ALaterStartWhoseRunningCopyNeverAnswersSaysSoAndEnds)
{
    // A copy that holds the instance but never shows its frame (hung while starting).
    auto hung = device::InstanceLock::TryAcquire(device.Root(), "Jexto");
    // The lock is held by this test process until the end of the test, so the start below finds an
    // instance that has no window to answer from.
    ASSERT_TRUE(hung);
    const auto run = testsupport::RunProgram(device.Host(kJexto), {"Notified"}, Environment(), 60s);
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_EQ(device.TakeMessages(),
              std::vector<std::string>{
                  "Jexto is already running but did not answer, so this start was not passed on "
                  "to it. Wait a moment and start it again; if it still does not answer, end "
                  "the running Jexto first."});
    EXPECT_TRUE(device::WindowStation::Open(device.Root())->ListWindows().empty())
        << "no second copy runs";
}

TEST_F(JextoProgramTest, AStartWithoutAnInstallFolderSaysSoAndEnds)
{
    device.WriteFilePaths(u"InstallDir");
    const auto run = testsupport::RunProgram(device.Host(kJexto), {}, Environment(), 30s);
    EXPECT_EQ(run.exitCode, 1);
    // The sentence stands alone here. With a damaged registry the same sentence is followed by the
    // reason.
    EXPECT_EQ(device.TakeMessages(),
              std::vector<std::string>{
                  "Jexto not properly installed, home path not found, run installer"});
}

TEST_F(JextoProgramTest, ARegistryThatCanOnlyBeReadIsUsedAsItIs)
{
    // Note 0 is white, with an alarm in an hour that start-up schedules.
    device.WriteNotes({{0, 0, 0, static_cast<uint32_t>(std::time(nullptr) + 3600)}, {1}, {2}});
    const auto registryFile = device.Root().RegistryFile();
    // Replaces all mode bits, leaving read permission only. Root with the dac_override capability
    // may write regardless of these bits, so the start below has that capability taken away.
    std::filesystem::permissions(registryFile, std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::group_read |
                                                   std::filesystem::perms::others_read);
    // Taken after the notes are laid and before the start, so any later difference would come from
    // the program.
    const std::string before = testsupport::ReadFileText(registryFile);
    // As a user meets a file he may not write.
    auto jexto = StartJexto("", {"/usr/bin/setpriv", "--bounding-set", "-dac_override"});
    EXPECT_TRUE(NoteAreaShows({255, 255, 255}, "jexto-read-only-registry.png"));
    // The alarm is registered; the Today values it would write are not, without a word.
    EXPECT_TRUE(testsupport::WaitUntil(
        [&] { return device::TimedStarts::Open(device.Root())->List().size() == 1; }));
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
    EXPECT_EQ(testsupport::ReadFileText(registryFile), before);
}

TEST_F(JextoProgramTest, ADamagedRegistryIsNamedWithItsReasonAndTheNotesAreLeftAsTheyAre)
{
    device.WriteNotes(ColouredNotes(3));
    const std::string notes = testsupport::ReadFileText(device.NoteFile());
    const auto registryFile = device.Root().RegistryFile();
    // An SQLite file has to begin with a fixed header. These 8192 equal bytes lack it, which leads
    // to the "file is not a database" at the end of the expected message.
    testsupport::WriteFileText(registryFile, std::string(8192, '\x5A'));
    const auto run = testsupport::RunProgram(device.Host(kJexto), {}, Environment(), 30s);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(device.TakeMessages(),
              std::vector<std::string>{
                  "Jexto not properly installed, home path not found, run installer\n\nThe "
                  "device's registry " +
                  registryFile.string() + " cannot be read: file is not a database."});
    EXPECT_EQ(testsupport::ReadFileText(device.NoteFile()), notes);
    // The damaged file must not be replaced by a new, empty registry either.
    EXPECT_EQ(testsupport::ReadFileText(registryFile), std::string(8192, '\x5A'));
}

TEST_F(JextoProgramTest, ANoteFileThatCannotBeReadIsNamedAtTheStartAndLeftAsItIs)
{
    // Declared outside the cases because a lambda fills it and the file must stay held after that
    // lambda returns; the loop lets go of it once the program has ended.
    std::unique_ptr<NoteList> holder;
    struct Case {
        const char* what;
        std::function<void()> lay;
        std::string said;
        bool waits; // for the file, until the program is ended
    } const cases[] = {
        {"random bytes",
         [&] {
             // A fixed pattern, so each run meets the same file: the bytes begin 7, 138, 13, the
             // last being 269 cut to 8 bits.
             std::vector<uint8_t> bytes(4096);
             for (size_t i = 0; i < bytes.size(); ++i)
                 bytes[i] = static_cast<uint8_t>(i * 131 + 7);
             // The stream is a temporary, so it is flushed and closed at the end of this
             // statement, before the file is read or Jexto started.
             std::ofstream(device.NoteFile(), std::ios::binary)
                 .write(reinterpret_cast<const char*>(bytes.data()),
                        static_cast<std::streamsize>(bytes.size()));
         },
         "The note file \\Program Files\\Jexto\\Notes.jxn cannot be read: it is not a note file, "
         "or its beginning is damaged. It was left as it is, and Jexto ends now. Start Jexto "
         "again once the file can be read.",
         false},
        {"held by another program",
         [&] {
             device.WriteNotes(ColouredNotes(2));
             holder = std::make_unique<NoteList>(device.NoteFile().string());
             holder->Start();
         },
         "The note file \\Program Files\\Jexto\\Notes.jxn is being used by another program. "
         "Jexto waits for it and starts as soon as the file is free.",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case lays its own file from nothing. Removing a file that does not exist is no
        // error.
        std::filesystem::remove(device.NoteFile());
        c.lay();
        const std::string before = testsupport::ReadFileText(device.NoteFile());
        if (c.waits) {
            testsupport::BackgroundProgram jexto(device.Host(kJexto), {}, Environment());
            std::vector<std::string> said;
            // Keeps the first batch that is not empty. Taking messages also clears them, so the
            // text of the case before does not turn up here.
            EXPECT_TRUE(
                testsupport::WaitUntil([&] { return !(said = device.TakeMessages()).empty(); }));
            EXPECT_EQ(said, std::vector<std::string>{c.said});
            // No exit code after a second means that the program is still running.
            EXPECT_EQ(jexto.WaitForEnd(1s), std::nullopt) << "it waits";
            // Ended while it still waits, it reports 1; a copy whose frame is up ends with 0 on
            // the same signal, as the next test checks.
            EXPECT_EQ(jexto.Stop(SIGTERM), 1);
        } else {
            const auto run = testsupport::RunProgram(device.Host(kJexto), {}, Environment(), 30s);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{c.said});
        }
        holder.reset();
        // Compared once program and holder are both gone, so it covers what either might have
        // written on its way out.
        EXPECT_EQ(testsupport::ReadFileText(device.NoteFile()), before) << "nothing was written";
        EXPECT_FALSE(std::filesystem::exists(device.NoteFile().string() + "-journal"));
    }
}

// The box a person sees while the start waits for a note file another program holds: it goes by
// itself once the file is free, and the note shows.
TEST_F(JextoProgramTest, AStartThatFindsTheNoteFileHeldShowsItWaitsAndGoesOnOnceItIsFree)
{
    device.WriteNotes(ColouredNotes(1));
    auto holder = std::make_unique<NoteList>(device.NoteFile().string());
    ASSERT_TRUE(holder->Start());
    testsupport::Environment environment = Environment();
    environment.erase("JEXTO_MESSAGE_LOG");
    // Started directly, since StartJexto waits for a frame that cannot come while the file is
    // held.
    testsupport::BackgroundProgram jexto(device.Host(kJexto), {}, environment);
    const gdi::Colour empty = ui::testing::ScreenPixel({240, 320});
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] {
            return ui::testing::ScreenPixel({240, 320}) != empty;
        },
        20s))
        << "the box shows";
    // The condition is never true, so this is a plain pause of half a second before the picture is
    // taken, and its result is of no interest.
    testsupport::WaitUntil([] { return false; }, 500ms);
    EXPECT_TRUE(ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR) +
                                            "/jexto-start-waits-for-the-note-file.png"));
    EXPECT_EQ(jexto.WaitForEnd(1s), std::nullopt) << "it waits, box or not";

    // Destroying the holder frees the file. Nothing clicks the box, so the program has to go on by
    // itself.
    holder.reset();
    auto station = device::WindowStation::Open(device.Root());
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        for (const auto& window : station->ListWindows())
            if (window.owner.pid == jexto.Pid() && !window.channel.empty())
                return true;
        return false;
    })) << "the frame comes once the file is free, with no answer to the box";
    EXPECT_TRUE(NoteAreaShows({255, 255, 255}, "jexto-start-after-the-wait.png"));
    EXPECT_EQ(jexto.Stop(SIGTERM), 0);
}

TEST_F(JextoProgramTest, DamageInTheMiddleOfTheNoteFileIsSaidOnceAtTheStart)
{
    device.WriteNotes({{4}, {1}, {2}, {3}, {5}}); // note 0 is purple
    // Over note 2's header and into note 3: the walk ends behind note 2.
    std::string file = testsupport::ReadFileText(device.NoteFile());
    // The two bytes at 280 and 281, low byte first, are added to 284: bytes 16 and 1 would give 16
    // + 256 = 272 and an offset of 556. The casts keep a char above 127 from turning negative.
    const size_t firstNote = 284 + (uint8_t(file[280]) | uint8_t(file[281]) << 8);
    // Starts 260 bytes behind the first note and puts in as many bytes as it takes out, so the
    // file keeps its length and what follows stays at its offset.
    file.replace(firstNote + 2 * 130, 200, std::string(200, '\xEE'));
    std::ofstream(device.NoteFile(), std::ios::binary) << file;

    auto jexto = StartJexto("");
    std::vector<std::string> told;
    // Batches are appended, not assigned, so nothing taken from the log is lost before the
    // comparison with the one expected message.
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        auto more = device.TakeMessages();
        told.insert(told.end(), more.begin(), more.end());
        return !told.empty();
    }));
    EXPECT_EQ(told,
              std::vector<std::string>{
                  "The note file \\Program Files\\Jexto\\Notes.jxn is damaged. The notes after "
                  "note 2 could not be read; they are kept in the file as they are, and new "
                  "notes are added before them."});
    EXPECT_TRUE(NoteAreaShows({156, 0, 100}, "jexto-damaged.png")) << "note 0 is shown";
    jexto.reset();
    const std::string after = testsupport::ReadFileText(device.NoteFile());
    // Searches the whole file for the run of 200 bytes instead of looking at its old offset, as
    // notes may be added before the damaged part.
    EXPECT_NE(after.find(std::string(200, '\xEE')), std::string::npos) << "the damage is kept";
}

} // namespace
