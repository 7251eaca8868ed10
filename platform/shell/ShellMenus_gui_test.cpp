// The shell window's menus on a display, over a device in a temporary folder: the New menu loads a
// sample New-menu server from its registered path and a person's tap makes its item; the Start
// menu and the task-switch list start and switch programs.

#include "platform/shell/ShellMenus.h"

#include "platform/device/Com.h"
#include "platform/device/Registry.h"
#include "platform/device/StartMenu.h"
#include "platform/device/TaskSwitchList.h"
#include "platform/device/TextEncoding.h"
#include "platform/device/WindowStation.h"
#include "platform/shell/ShellWindow.h"
#include "platform/shell/testing/SampleNewItem.h"
#include "platform/shell/testing/ShellTest.h"
#include "platform/testsupport/TestFolder.h"
#include "platform/testsupport/TestProgram.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <csignal>

#include <unistd.h>

namespace shell {
namespace {

using device::RegistryHive;
using testing::Texts;
using testsupport::ReadFileText;
using testsupport::WriteFileText;

// Used both for the copied file and for the registration, and quoted in the message about the
// missing library.
constexpr char16_t kSampleLibrary[] = u"\\Program Files\\Sample\\SampleNewItem.dll";

class ShellMenusTest : public testing::ShellTest {
protected:
    // The sample New-menu server, registered for the menu as its package would.
    void InstallSample()
    {
        // File and registration are separate things: a test can remove the library and keep the
        // menu entry that names it.
        testsupport::CopyDeviceLibrary(JEXTO_SAMPLE_NEW_ITEM, Host(kSampleLibrary));
        // The 1 has the server offered in the menu; the test below registers one with 0, which is
        // left out.
        RegisterNewMenuServer(device::GuidString(kSampleNewItemClassId), u"Sample Note", 1,
                              kSampleLibrary);
    }
};

TEST_F(ShellMenusTest, ChoosingAnEntryOfTheNewMenuMakesItsItem)
{
    // Asked before anything is registered, so the menu holds just its disabled line.
    ui::Menu empty = m_host.Menus().NewMenu();
    EXPECT_EQ(Texts(empty), std::vector<std::string>{"Nothing to make"});
    EXPECT_FALSE(empty.Item(0).enabled);

    InstallSample();
    // A server registered but switched off is not offered.
    RegisterNewMenuServer(u"{00000000-0000-0000-0000-0000000000AA}", u"Switched off", 0,
                          kSampleLibrary);
    // Built again, not reused, because NewMenu reads the registry on each call and a menu already
    // built does not change.
    ui::Menu menu = m_host.Menus().NewMenu();
    EXPECT_EQ(Texts(menu), std::vector<std::string>{"Sample Note"});

    // Key 0 is "New" and entry 0 its only item; the tap makes FillSoftKeyPopup build the menu once
    // more.
    OpenAndChoose(SoftKey(0), 0, "shell-new-menu-sample.png");
    EXPECT_EQ(ReadFileText(Record()), "CreateNewItem(parent)\n") << "made for the shell's window";
    EXPECT_TRUE(Told().empty());
}

TEST_F(ShellMenusTest, ANewMenuServerWhoseLibraryIsGoneIsSaid)
{
    InstallSample();
    // Removed after the registration, so the entry is still listed and the failure comes only when
    // it is chosen.
    std::filesystem::remove(Host(kSampleLibrary));
    OpenAndChoose(SoftKey(0), 0, "");
    // The part from "its library" to "missing" is the problem CreateNewItem reports; ChooseNewItem
    // adds the words around it.
    EXPECT_EQ(Told(), std::vector<std::u16string>{
                          u"Sample Note could not be made: its library \\Program "
                          u"Files\\Sample\\SampleNewItem.dll is missing. Installing its program "
                          u"again may mend it."});
    // No record means that the server's code never ran.
    EXPECT_FALSE(std::filesystem::exists(Record()));
}

TEST_F(ShellMenusTest, TheStartMenuStartsTheChosenShortcutsProgramOrSaysWhyNot)
{
    // Only this program is put in place, so the shortcut to calc.exe below can be listed but not
    // started.
    InstallStub(u"\\Program Files\\Tovik\\Tovik.exe");
    const std::u16string programs = device::kStartMenuProgramsFolder;
    WriteFileText(Host(programs + u"\\Tovik.lnk"), "32#\"\\Program Files\\Tovik\\Tovik.exe\"");
    WriteFileText(Host(programs + u"\\calculator.lnk"), "19#\"\\Windows\\calc.exe\"");
    WriteFileText(Host(programs + u"\\Pictures & Videos.lnk"), "21#\"\\Windows\\pimg.exe\"");
    ui::Menu menu = m_host.Menus().StartMenu();
    // The order ignores case: by plain character codes the capitals P and T would come before the
    // small c. The names appear without ".lnk", and MenuText has doubled the '&'.
    EXPECT_EQ(Texts(menu), (std::vector<std::string>{"calculator", "Pictures && Videos", "Tovik"}));

    // Entries count from 0 in the order checked above, so 2 is Tovik and 0 the calculator.
    OpenAndChoose(Caption(), 2, "shell-start-menu.png");
    EXPECT_EQ(WaitForRecord("0:\n"), "0:\n") << "Tovik started without a command line";

    OpenAndChoose(Caption(), 0, "");
    EXPECT_EQ(Told(),
              std::vector<std::u16string>{u"calculator could not be started: No such file "
                                          u"or directory. Installing it again may mend it."});
}

TEST_F(ShellMenusTest, TheCaptionShowsAStartControlAndATapOnItOpensTheStartMenu)
{
    InstallStub(u"\\Program Files\\Tovik\\Tovik.exe");
    WriteFileText(Host(std::u16string(device::kStartMenuProgramsFolder) + u"\\Tovik.lnk"),
                  "32#\"\\Program Files\\Tovik\\Tovik.exe\"");
    const gdi::Rect start = m_host.CaptionStartControlRect();
    ASSERT_FALSE(start.IsEmpty()) << "the shell's caption shows its start control";
    const gdi::Rect caption = ui::LayOutScreen(ui::CurrentScreenProfile()).title;
    EXPECT_LE(start.bottom, caption.bottom);
    EXPECT_LT(start.right, caption.left + caption.Width() / 4) << "at the caption's left end";
    // Its bars stand out from the strip, which shows between them.
    const gdi::Colour strip = ui::testing::ScreenPixel({start.left - 2, start.top + 2});
    // The control is looked at in fifths of its height. At a height of 20 a bar is 4: row 0 lies
    // in the first bar, row 6 in the gap below it and row 16 in the last bar.
    const int bar = static_cast<int>(start.Height()) / 5;
    EXPECT_NE(ui::testing::ScreenPixel({start.left + 2, start.top}), strip);
    EXPECT_EQ(ui::testing::ScreenPixel({start.left + 2, start.top + bar + bar / 2}), strip);
    EXPECT_NE(ui::testing::ScreenPixel({start.right - 3, start.top + 4 * bar}), strip);
    EXPECT_TRUE(
        ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR) + "/shell-start-control.png"));

    OpenAndChoose(ui::testing::Centre(start), 0, "");
    EXPECT_EQ(WaitForRecord("0:\n"), "0:\n") << "Tovik started from the Start menu";
}

TEST_F(ShellMenusTest, TheTaskSwitchListBringsARunningProgramToTheFrontAndStartsListedOnes)
{
    // The child reports through this pipe once it has tried to list its window; without that wait
    // the menu could be built before Calendar is there.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // The child stays in pause() as the living owner of the window, because ChooseTask asks
    // whether the owner is alive. It runs until the test kills it.
    const pid_t program = testsupport::RunInChild([&] {
        auto station = device::WindowStation::Open(m_root);
        const char byte = station && station->AddWindow(u"Calendar") ? 1 : 0;
        return write(ready[1], &byte, 1) == 1 ? (pause(), 0) : 1;
    });
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    auto station = device::WindowStation::Open(m_root);
    // Listed by the test process itself, which is also the one that builds the menu, so it stands
    // where the shell's own window would.
    const auto front = station->AddWindow(device::ToUtf16(kShellCaption));
    ASSERT_TRUE(front);
    InstallStub(u"\\Program Files\\Tovik\\Tovik.exe");
    WriteFileText(Host(u"\\Windows\\Start Menu\\Programs\\Tovik.lnk"),
                  "32#\"\\Program Files\\Tovik\\Tovik.exe\"");
    auto list = m_registry->CreateKey(RegistryHive::CurrentUser, device::kTaskSwitchKey);
    list->SetString(u"0", u"\\Windows\\Start Menu\\Programs\\Tovik.lnk");
    // An empty value adds no entry, as the expected list below shows.
    list->SetString(u"1", u"");

    // The shell's own window is no program to switch to.
    ui::Menu menu = m_host.Menus().TaskMenu();
    EXPECT_EQ(Texts(menu), (std::vector<std::string>{"Calendar", "-", "Tovik"}));
    station->RemoveWindow(*front);
    OpenAndChoose(SoftKey(1), 0, "shell-task-list.png");
    ASSERT_TRUE(station->ForegroundWindow());
    EXPECT_EQ(station->ForegroundWindow()->title, u"Calendar");

    // Position 2, because the separator takes position 1.
    OpenAndChoose(SoftKey(1), 2, "");
    EXPECT_EQ(WaitForRecord("0:\n"), "0:\n");

    // A program that ended while its entry was shown.
    m_host.Menus().TaskMenu();
    kill(program, SIGKILL);
    // A killed child keeps its process id until its parent has waited for it, so this comes before
    // the entry is chosen.
    testsupport::WaitForChild(program);
    // Called directly, since opening the menu with a tap would run TaskMenu again and replace the
    // list that still holds Calendar. The answer is true although the program is gone, because the
    // command was a known one.
    EXPECT_TRUE(m_host.Menus().Carry(kFirstTaskItemCommand));
    EXPECT_EQ(Told(), std::vector<std::u16string>{u"Calendar is not running any more."});
}

} // namespace
} // namespace shell
