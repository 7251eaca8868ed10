// The text tool in the program on a display: text typed through the display server onto a note,
// committed into the drawing and the note file, reopened and emptied, and the date and time the
// program writes itself.
#include "app/core/InkPen.h"
#include "app/dialogs/TextDialogs.h"
#include "app/frame/JextoApp.h"
#include "app/document/JextoDoc.h"
#include "app/frame/JextoFrameWnd.h"
#include "app/frame/JextoTesting.h"
#include "app/resources/DialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/views/JextoTextEdit.h"
#include "app/views/NoteView.h"

#include "platform/device/DateTimeText.h"
#include "platform/device/MessageBox.h"
#include "Shared/Note.h"
#include "Shared/NoteFormat.h"
#include "Shared/NoteList.h"
#include "platform/device/gui/DialogMessagePresenter.h"
#include "platform/device/gui/ProgramMessagePresenter.h"
#include "platform/device/Registry.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Painter.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/SoftKeyBar.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextEdit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

using ui::testing::RunUntil;
using ui::testing::TapMenu;

// 21:05:59 on 7 March 2026 in a locale of day-first dates.
class FixedClock : public device::Clock {
public:
    int64_t Now() const override { return 1772917559; }
    device::LocalTime ToLocal(int64_t) const override { return {2026, 3, 7, 21, 5, 59}; }
    std::optional<int64_t> ToUtc(const device::LocalTime&) const override { return Now(); }
    std::string ShortDatePattern() const override { return "%d/%m/%Y"; }
    std::string TimePattern() const override { return "%H:%M:%S"; }
};
constexpr char16_t kTimestamp[] = u"07/03/2026 - 21:05";

class TextToolWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv(device::kMessageLogVariable, device.MessageLog().c_str(), 1);
        ui::SetScreenProfile({480, 640, 192});
        device::UseClock(&clock);
        WriteOneNote();
    }
    void SetHasKeyboard()
    {
        auto registry = device::Registry::Open(device.Root().RegistryFile());
        auto key =
            registry->CreateKey(device::RegistryHive::CurrentUser, u"Software\\Microsoft\\Shell");
        ASSERT_EQ(key->SetDword(u"HasKeyboard", 1), device::RegistryStatus::Ok);
    }
    // A note file of one white note, with black ink and the text tool chosen.
    void WriteOneNote()
    {
        std::filesystem::remove(device.NoteFile());
        device.WriteNotes(ColouredNotes(1));
        NoteList list(device.NoteFile().string());
        NoteSettings& settings = list.LoadSettings();
        settings.PenTool = kPenText;
        settings.InkColour = 1;
        ASSERT_TRUE(list.SaveSettings());
    }
    void TearDown() override
    {
        EndInProcess(app);
        device::UseClock(nullptr);
        unsetenv(device::kMessageLogVariable);
    }

    CJextoFrameWnd& Start()
    {
        app = std::make_unique<CJextoApp>(device.Root(), "");
        StartInProcess(*app);
        // Taps reach the view once it is on the screen.
        EXPECT_TRUE(RunUntil([&] {
            return ui::testing::ScreenPixel(View().ClientToScreen({300, 300})) == gdi::White;
        }));
        return *app->GetMainFrame();
    }
    CNoteView& View() { return *dynamic_cast<CNoteView*>(app->GetMainFrame()->GetActiveView()); }
    Note& CurrentNote() { return *app->GetDocument()->GetCurrentNote(); }

    // A tap on the note view at a point of the note (it is not scrolled).
    void TapNote(gdi::Point at) { ui::testing::Tap(View().ClientToScreen(at)); }
    bool EditOpen() { return View().IsTextEditOpen(); }

    // The labels as the note file holds them once the frame has stored and saved the note.
    std::vector<TextLabel> StoredLabels()
    {
        app->GetDocument()->UpdateViewsSaveNote();
        app->GetDocument()->SaveCurrentNote();
        NoteList list(device.NoteFile().string());
        auto note = list.LoadNote(0);
        return note ? note->TextLabels() : std::vector<TextLabel>{};
    }

    // The lines of text as the edit's font draws them at `at` in a note of the view's size.
    gdi::Dib Expected(std::u16string_view text, gdi::Point at)
    {
        const gdi::Dib& note = View().Canvas()->NoteBitmap();
        gdi::Dib expected = *gdi::Dib::Create(note.Width(), note.Height(), note.BitsPerPixel());
        gdi::Painter painter(expected);
        const gdi::Colour background = View().GetBackgroundColour();
        painter.FillRect(painter.Bounds(), background);
        auto font = gdi::Font::Open(ui::TextEdit::DefaultFont()).font;
        font->DrawWrapped(painter, {at.x, at.y, note.Width(), note.Height()}, text,
                          {gdi::Black, background});
        return expected;
    }
    // Over the rows above `bottom` (all rows unless given).
    static int DifferentPixels(const gdi::Dib& a, const gdi::Dib& b, int bottom = INT32_MAX)
    {
        int count = 0;
        for (int y = 0; y < std::min(a.Height(), bottom); ++y)
            for (int x = 0; x < a.Width(); ++x)
                count += a.PixelValue(x, y) != b.PixelValue(x, y);
        return count;
    }

    ui::TopLevelWindow* Frame() { return app->GetMainFrame(); }
    static ui::TopLevelWindow* RunningDialog() { return ui::Dialog::Running(); }
    static constexpr gdi::Colour kSoftKeyColour{32, 40, 64};

    // The text of the open edit, once it is what is wanted (or as it is after a while).
    std::u16string EditTextOnce(const std::u16string& wanted)
    {
        RunUntil([&] { return EditOpen() && View().TextEditWindow()->Text() == wanted; }, 3000);
        return EditOpen() ? View().TextEditWindow()->Text() : u"(no edit)";
    }
    static std::string Shot(const std::string& name)
    {
        const std::string path = std::string(SCREENSHOT_DIR) + "/jexto-text-" + name + ".png";
        EXPECT_TRUE(ui::testing::SaveScreenshot(path));
        return path;
    }

    FixedClock clock;
    TestDevice device;
    std::unique_ptr<CJextoApp> app;
};

TEST_F(TextToolWindowsTest, TypedTextIsDrawnAsTheEditShowedItAndKeptAsALabel)
{
    Start();
    TapNote({40, 50});
    ASSERT_TRUE(RunUntil([&] { return EditOpen(); }));
    EXPECT_TRUE(app->IsInputPanelUp()) << "a device without a keyboard gets the input panel";
    // Long enough to wrap at the note's right edge.
    const std::string typed = "the quick brown fox jumps over the lazy dog and runs on";
    ui::testing::TypeText(typed);
    ASSERT_TRUE(RunUntil([&] { return View().TextEditWindow()->Text().size() == typed.size(); }));
    const size_t shownLines = View().TextEditWindow()->Lines().size();
    ASSERT_GE(shownLines, 2u);

    TapNote({10, 400});
    ASSERT_TRUE(RunUntil([&] { return !EditOpen(); }));
    EXPECT_FALSE(app->IsInputPanelUp()) << "every close lowers the panel";
    const std::u16string text(typed.begin(), typed.end());
    EXPECT_EQ(DifferentPixels(View().Canvas()->NoteBitmap(), Expected(text, {40, 50})), 0)
        << "the drawing holds the lines the edit showed";

    const auto labels = StoredLabels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, text);
    EXPECT_EQ(labels[0].header.x, 40);
    EXPECT_EQ(labels[0].header.y, 50);
    const int lineHeight = gdi::Font::Open(ui::TextEdit::DefaultFont()).font->LineHeight();
    EXPECT_EQ(labels[0].header.height, static_cast<int>(shownLines) * lineHeight);
    EXPECT_LE(labels[0].header.x + labels[0].header.width, View().GetNoteBitmapWidth());
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

TEST_F(TextToolWindowsTest, TextInAScriptTheFaceLacksIsDrawnAsTheEditShowedItNotAsBoxes)
{
    // A font folder of the test's own: the DejaVu faces, which have no CJK characters, and one
    // that has them.
    const std::filesystem::path fonts = device.Folder() / "fonts";
    std::filesystem::create_directories(fonts);
    for (const auto& entry : std::filesystem::directory_iterator(gdi::Font::FontDirectory()))
        if (entry.path().filename().string().starts_with("DejaVuSans"))
            std::filesystem::copy_file(entry.path(), fonts / entry.path().filename());
    const std::filesystem::path cjk = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
    ASSERT_TRUE(std::filesystem::exists(cjk)) << "fonts-droid-fallback is not installed";
    std::filesystem::copy_file(cjk, fonts / cjk.filename());
    setenv("JEXTO_FONT_DIR", fonts.c_str(), 1);

    Start();
    TapNote({40, 50});
    ASSERT_TRUE(RunUntil([&] { return EditOpen(); }));
    ui::testing::TypeCharacters(U"\u65E5\u672C\u8A9E"); // 日本語
    const std::u16string text = u"\u65E5\u672C\u8A9E";
    EXPECT_EQ(EditTextOnce(text), text);
    Shot("cjk-typed");
    TapNote({10, 400});
    ASSERT_TRUE(RunUntil([&] { return !EditOpen(); }));
    Shot("cjk-drawn");

    // Three different glyphs, where a face without them would draw one box three times.
    auto font = gdi::Font::Open(ui::TextEdit::DefaultFont()).font;
    std::vector<std::vector<uint32_t>> glyphs;
    for (const char16_t c : text) {
        gdi::Dib cell = *gdi::Dib::Create(40, 40, 16);
        gdi::Painter painter(cell);
        painter.FillRect(painter.Bounds(), gdi::White);
        font->Draw(painter, 2, 2, std::u16string(1, c), {gdi::Black, std::nullopt});
        std::vector<uint32_t> pixels;
        for (int y = 0; y < cell.Height(); ++y)
            for (int x = 0; x < cell.Width(); ++x)
                pixels.push_back(cell.PixelValue(x, y));
        glyphs.push_back(std::move(pixels));
    }
    EXPECT_NE(glyphs[0], glyphs[1]);
    EXPECT_NE(glyphs[1], glyphs[2]);
    EXPECT_EQ(DifferentPixels(View().Canvas()->NoteBitmap(), Expected(text, {40, 50})), 0)
        << "the drawing holds the glyphs the edit showed";
    const auto labels = StoredLabels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, text);
    EXPECT_EQ(labels[0].header.width, font->Measure(text).width) << "the box measures the glyphs";
    unsetenv("JEXTO_FONT_DIR");
}

TEST_F(TextToolWindowsTest, ATapOnALabelReopensItAtTheTappedCharacter)
{
    Start();
    TapNote({40, 50});
    ASSERT_TRUE(RunUntil([&] { return EditOpen(); }));
    ui::testing::TypeText("hello world");
    ASSERT_TRUE(RunUntil([&] { return View().TextEditWindow()->Text() == u"hello world"; }));
    TapNote({10, 400});
    ASSERT_TRUE(RunUntil([&] { return !EditOpen(); }));

    // Just after "hello".
    auto font = gdi::Font::Open(ui::TextEdit::DefaultFont()).font;
    const int afterHello = font->Measure(u"hello").width;
    TapNote({40 + afterHello, 55});
    ASSERT_TRUE(RunUntil([&] { return EditOpen(); }));
    EXPECT_EQ(View().TextEditWindow()->Text(), u"hello world");
    EXPECT_EQ(View().TextEditWindow()->Caret(), 5u);
    ui::testing::TypeText(",");
    ASSERT_TRUE(RunUntil([&] { return View().TextEditWindow()->Text() == u"hello, world"; }));
    TapNote({10, 400});
    ASSERT_TRUE(RunUntil([&] { return !EditOpen(); }));

    const auto labels = StoredLabels();
    ASSERT_EQ(labels.size(), 1u) << "the reopened label is retired";
    EXPECT_EQ(labels[0].text, u"hello, world");
    EXPECT_EQ(DifferentPixels(View().Canvas()->NoteBitmap(), Expected(u"hello, world", {40, 50})),
              0);
}

TEST_F(TextToolWindowsTest, AnEmptiedEditRemovesItsLabelFromTheNoteAndTheDrawing)
{
    Start();
    TapNote({40, 50});
    ASSERT_TRUE(RunUntil([&] { return EditOpen(); }));
    ui::testing::TypeText("abc");
    ASSERT_TRUE(RunUntil([&] { return View().TextEditWindow()->Text() == u"abc"; }));
    TapNote({10, 400});
    ASSERT_TRUE(RunUntil([&] { return !EditOpen(); }));

    TapNote({42, 55});
    ASSERT_TRUE(RunUntil([&] { return EditOpen(); }));
    View().TextEditWindow()->SetSelection(0, 3);
    ui::testing::PressKey(ui::Key::Back);
    ASSERT_TRUE(RunUntil([&] { return View().TextEditWindow()->Text().empty(); }));
    TapNote({10, 400});
    ASSERT_TRUE(RunUntil([&] { return !EditOpen(); }));

    EXPECT_TRUE(StoredLabels().empty());
    EXPECT_EQ(DifferentPixels(View().Canvas()->NoteBitmap(), Expected(u"", {0, 0})), 0)
        << "nothing is left drawn";
}

TEST_F(TextToolWindowsTest, InsertTimestampGoesIntoAnOpenEditOrOntoTheNotesTopLeft)
{
    CJextoFrameWnd& frame = Start();
    frame.OnCommand(ID_EDIT_INSERTTIMESTAMP);
    ASSERT_FALSE(EditOpen()) << "the hidden edit is closed at once";
    auto labels = CurrentNote().TextLabels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, kTimestamp);
    EXPECT_EQ(labels[0].header.x, 0);
    EXPECT_EQ(labels[0].header.y, 0);

    TapNote({40, 200});
    ASSERT_TRUE(RunUntil([&] { return EditOpen(); }));
    ui::testing::TypeText("at ");
    ASSERT_TRUE(RunUntil([&] { return View().TextEditWindow()->Text() == u"at "; }));
    frame.OnCommand(ID_EDIT_INSERTTIMESTAMP);
    EXPECT_TRUE(EditOpen());
    EXPECT_EQ(View().TextEditWindow()->Text(), std::u16string(u"at ") + kTimestamp);
    EXPECT_EQ(View().TextEditWindow()->Caret(), View().TextEditWindow()->Text().size());
}

TEST_F(TextToolWindowsTest, ATimeStampedNewNoteGetsTheDateAndTimeAtItsTopLeft)
{
    {
        NoteList list(device.NoteFile().string());
        list.LoadSettings().TimestampNew = 1;
        ASSERT_TRUE(list.SaveSettings());
    }
    CJextoFrameWnd& frame = Start();
    frame.OnCommand(ID_NOTE_NEWSMALL);
    EXPECT_FALSE(EditOpen());
    NoteList list(device.NoteFile().string());
    auto note = list.LoadNote(1);
    ASSERT_TRUE(note);
    auto labels = note->TextLabels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, kTimestamp);
    EXPECT_EQ(labels[0].header.x, 0);
    EXPECT_EQ(labels[0].header.y, 0);
    EXPECT_EQ(DifferentPixels(View().Canvas()->NoteBitmap(), Expected(kTimestamp, {0, 0})), 0);
}

TEST_F(TextToolWindowsTest, ADeviceWithAKeyboardGetsNoInputPanelButItIsStillLoweredOnClose)
{
    SetHasKeyboard();
    Start();
    TapNote({40, 50});
    ASSERT_TRUE(RunUntil([&] { return EditOpen(); }));
    ui::testing::Flush();
    EXPECT_FALSE(app->IsInputPanelUp());
    app->RaiseInputPanel();
    TapNote({10, 400});
    ASSERT_TRUE(RunUntil([&] { return !EditOpen(); }));
    EXPECT_FALSE(app->IsInputPanelUp());
}

std::vector<char> FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The title and body-text dialogs through their soft keys; each case starts on a note whose title
// is "old title" and whose text is "old text".
TEST_F(TextToolWindowsTest, TheTextDialogsStoreOnSetAndLeaveTheNoteAsItWasOnCancel)
{
    struct Case {
        const char* what;
        int command;
        NoteElementTag tag;
        const char* caption;
        std::function<void(CBodyTextDialog&)> steps;
        std::optional<std::u16string> stored; // none: the note file is byte for byte as before
        std::vector<std::string> messages = {};
    } const cases[] = {
        {"title, typed and Set", ID_NOTE_EDITTITLE, NoteElementTag::NoteTitle, "Note Title",
         [](CBodyTextDialog& d) {
             d.GetControlAs<ui::EditBox>(IDC_TEXT_EDIT)->SetText("new\ntitle");
             d.OnCommand(ID_SOFTKEY_ACCEPT);
         },
         u"new\ntitle"},
        {"text unchanged and Set", ID_NOTE_EDITTEXT, NoteElementTag::BodyText, "Note Text",
         [](CBodyTextDialog& d) { d.OnCommand(ID_SOFTKEY_ACCEPT); }, u"old text"},
        {"text deleted and Set", ID_NOTE_EDITTEXT, NoteElementTag::BodyText, "Note Text",
         [](CBodyTextDialog& d) {
             d.OnCommand(ID_MENU_DELETE);
             EXPECT_EQ(ui::Dialog::Running(), &d) << "Delete leaves the dialog open";
             d.OnCommand(ID_SOFTKEY_ACCEPT);
         },
         u""},
        {"title deleted and cancelled", ID_NOTE_EDITTITLE, NoteElementTag::NoteTitle, "Note Title",
         [](CBodyTextDialog& d) {
             d.OnCommand(ID_MENU_DELETE);
             d.OnCommand(ID_MENU_CANCEL);
         },
         std::nullopt},
        {"title too long for the note, Set, shortened and Set",
         ID_NOTE_EDITTITLE,
         NoteElementTag::NoteTitle,
         "Note Title",
         [](CBodyTextDialog& d) {
             auto* edit = d.GetControlAs<ui::EditBox>(IDC_TEXT_EDIT);
             edit->SetText(std::string(NoteFormat::kMaxTextChars + 1, 'x'));
             d.OnCommand(ID_SOFTKEY_ACCEPT);
             EXPECT_EQ(ui::Dialog::Running(), &d) << "the text stays open to be shortened";
             EXPECT_EQ(edit->GetText().size(), NoteFormat::kMaxTextChars + 1);
             edit->SetText(std::string(NoteFormat::kMaxTextChars, 'x'));
             d.OnCommand(ID_SOFTKEY_ACCEPT);
         },
         std::u16string(NoteFormat::kMaxTextChars, u'x'),
         {"The note's title is longer than a note can keep (16382 characters at most). Make it "
          "shorter, then tap Set again."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            NoteList list(device.NoteFile().string());
            auto note = list.LoadNote(0);
            ASSERT_TRUE(note);
            note->SetNoteString(NoteElementTag::NoteTitle, std::u16string_view(u"old title"));
            note->SetNoteString(NoteElementTag::BodyText, std::u16string_view(u"old text"));
            ASSERT_TRUE(note->SaveRecord());
        }
        CJextoFrameWnd& frame = Start();
        // Locked: the dialogs edit a locked note's texts all the same.
        CurrentNote().SetUnlocked(0);
        app->GetDocument()->SaveCurrentNote();
        const std::vector<char> before = FileBytes(device.NoteFile());

        ui::testing::Script script;
        script.When([] { return dynamic_cast<CBodyTextDialog*>(ui::Dialog::Running()) != nullptr; },
                    [&] {
                        auto& dialog = *dynamic_cast<CBodyTextDialog*>(ui::Dialog::Running());
                        EXPECT_EQ(dialog.Caption(), c.caption);
                        EXPECT_EQ(dialog.SoftKeys().KeyLabel(0), "Set");
                        EXPECT_EQ(dialog.SoftKeys().KeyLabel(1), "Menu");
                        EXPECT_FALSE(dialog.GetControl(IDC_TEXT_DELETE)->IsVisible());
                        c.steps(dialog);
                    });
        script.Start();
        frame.OnCommand(c.command);
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(ui::Dialog::Running(), nullptr);

        if (c.stored) {
            EXPECT_EQ(CurrentNote().GetNoteString(c.tag), c.stored);
        } else {
            app->GetDocument()->SaveCurrentNote();
            EXPECT_EQ(FileBytes(device.NoteFile()), before);
        }
        EXPECT_EQ(device.TakeMessages(), c.messages);
        EndInProcess(app);
    }
}

// A text longer than one label can hold keeps its first characters and the user is told; the
// label and the drawing hold exactly what was kept.
TEST_F(TextToolWindowsTest, ATextTooLongForOneLabelIsCutAndTheUserIsTold)
{
    Start();
    TapNote({40, 50});
    ASSERT_TRUE(RunUntil([&] { return EditOpen(); }));
    // The edit reaches the bottom of the note as it is now; the note can grow to the view later.
    const int shownBottom = View().GetNoteBitmapHeight();
    const std::u16string kept(NoteFormat::kMaxLabelChars, u'x');
    View().TextEditWindow()->SetText(kept + u"yz");
    TapNote({10, 400});
    ASSERT_TRUE(RunUntil([&] { return !EditOpen(); }));

    const auto labels = StoredLabels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, kept);
    EXPECT_EQ(DifferentPixels(View().Canvas()->NoteBitmap(), Expected(kept, {40, 50}), shownBottom),
              0)
        << "the drawing holds what the edit showed";
    EXPECT_EQ(device.TakeMessages(),
              std::vector<std::string>{
                  "This text is longer than one piece of text on a note can be. Only its first "
                  "16376 characters were kept; type the rest in a new piece of text."});
}

// Typing goes on in the open edit once whatever opened over it has closed: each case types "before
// " into an edit, opens something over it through the soft keys, closes it, types " after" and
// taps New; the note file holds what the edit showed. The device has a keyboard: no input panel
// comes up, so none goes down (and closes the edit) when a dialog ends.
TEST_F(TextToolWindowsTest, TypingGoesOnInTheOpenEditOnceWhatOpenedOverItCloses)
{
    SetHasKeyboard();
    struct Case {
        const char* what;
        std::function<void(ui::testing::Script&)> steps;
        std::u16string between; // what the closing left between the two typed parts
    } const cases[] = {
        {"insert-timestamp",
         [this](ui::testing::Script& script) {
             TapMenu(script, [this] { return Frame(); }, {"Menu", "Note", "Insert Timestamp"});
         },
         kTimestamp},
        {"edit-title-set",
         [this](ui::testing::Script& script) {
             TapMenu(script, [this] { return Frame(); }, {"Menu", "Note", "Edit Title"});
             TapMenu(script, RunningDialog, {"Set"});
         },
         u""},
        {"edit-text-cancel",
         [this](ui::testing::Script& script) {
             TapMenu(script, [this] { return Frame(); }, {"Menu", "Note", "Edit Text"});
             TapMenu(script, RunningDialog, {"Menu", "Cancel"});
         },
         u""},
        {"menu-escape",
         [this](ui::testing::Script& script) {
             TapMenu(script, [this] { return Frame(); }, {"Menu"});
             script.When([] { return !ui::OpenPopupItemRects().empty(); },
                         [] { ui::testing::PressKey(ui::Key::Escape); });
         },
         u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteOneNote();
        Start();
        TapNote({40, 50});
        ASSERT_TRUE(RunUntil([&] { return EditOpen(); }));
        ui::testing::TypeText("before ");
        ASSERT_EQ(EditTextOnce(u"before "), u"before ");

        ui::testing::Script script;
        c.steps(script);
        script.Start();
        ASSERT_TRUE(RunUntil([&] {
            return script.Done() && !ui::Dialog::Running() && ui::OpenPopupItemRects().empty();
        }));
        ui::testing::TypeText(" after");
        const std::u16string typed = u"before " + c.between + u" after";
        EXPECT_EQ(EditTextOnce(typed), typed);
        Shot(c.what);

        ui::testing::Script tapNew;
        TapMenu(tapNew, [this] { return Frame(); }, {"New"});
        tapNew.Start();
        ASSERT_TRUE(RunUntil([&] { return tapNew.Done() && !EditOpen(); }));
        ASSERT_TRUE(RunUntil([&] { return CurrentNote().GetRecordIndex() == 1; }));
        NoteList list(device.NoteFile().string());
        auto note = list.LoadNote(0);
        ASSERT_TRUE(note);
        const auto labels = note->TextLabels();
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0].text, typed);
        EndInProcess(app);
    }
}

// The edit reaches the note's bottom edge and never scrolls: keys, wraps and insertions that would
// need a line below it are refused, so the label holds exactly the lines that were seen whole. A
// label stored reaching further keeps its whole text when it is reopened.
TEST_F(TextToolWindowsTest, TheEditTakesNoLineThatWouldNotFitAboveTheNotesBottom)
{
    const auto font = gdi::Font::Open(ui::TextEdit::DefaultFont()).font;
    const int line = font->LineHeight();
    const std::u16string stored = u"one\r\ntwo\r\nthree";
    struct Case {
        const char* what;
        std::function<gdi::Point(gdi::Size note)> at; // where the edit opens
        std::function<void()> keys;
        std::u16string kept; // empty: no label
    } const cases[] = {
        {"enter-below",
         [&](gdi::Size note) {
             return gdi::Point{20, note.height - line * 5 / 2};
         },
         [] {
             ui::testing::TypeText("one");
             ui::testing::PressKey(ui::Key::Enter);
             ui::testing::TypeText("two");
             ui::testing::PressKey(ui::Key::Enter);
             ui::testing::TypeText("three");
         },
         u"one\r\ntwothree"},
        {"wrap-below",
         [&](gdi::Size note) {
             return gdi::Point{note.width - font->Measure(u"mmmm").width - 1,
                               note.height - line * 3 / 2};
         },
         [] { ui::testing::TypeText("mmmmmmmm"); }, u"mmmm"},
        {"no-line-fits",
         [&](gdi::Size note) {
             return gdi::Point{note.width - 10, note.height - line / 4};
         },
         [] { ui::testing::TypeText("hidden text"); }, u""},
        {"timestamp-below",
         [&](gdi::Size note) {
             return gdi::Point{note.width - font->Measure(u"at 07/03/2026").width,
                               note.height - line * 3 / 2};
         },
         [this] {
             ui::testing::TypeText("at ");
             ASSERT_EQ(EditTextOnce(u"at "), u"at ");
             ui::testing::Script script;
             TapMenu(script, [this] { return Frame(); }, {"Menu", "Note", "Insert Timestamp"});
             script.Start();
             ASSERT_TRUE(
                 RunUntil([&] { return script.Done() && ui::OpenPopupItemRects().empty(); }));
         },
         u"at "},
        {"stored-reaching-below",
         [&](gdi::Size note) {
             return gdi::Point{20, note.height - line};
         },
         [] {
             ui::testing::TypeText("!");
             ui::testing::PressKey(ui::Key::Enter);
         },
         u"one!\r\ntwo\r\nthree"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteOneNote();
        Start();
        const gdi::Size note{View().GetNoteBitmapWidth(), View().GetNoteBitmapHeight()};
        const gdi::Point at = c.at(note);
        const bool reopens = std::string(c.what) == "stored-reaching-below";
        if (reopens) {
            TextLabelHeader header;
            header.x = static_cast<uint16_t>(at.x);
            header.y = static_cast<uint16_t>(at.y);
            header.width = 100;
            header.height = static_cast<uint16_t>(3 * line);
            ASSERT_TRUE(CurrentNote().AddTextLabel(header, stored));
        }
        // A stored label is tapped just after its "one".
        TapNote(reopens ? gdi::Point{at.x + font->Measure(u"one").width, at.y + 2} : at);
        ASSERT_TRUE(RunUntil([&] { return EditOpen(); }));
        c.keys();
        ui::testing::Flush();
        Shot(c.what);
        const std::u16string shown = View().TextEditWindow()->Text();
        EXPECT_EQ(shown, c.kept);

        TapNote({10, 10});
        ASSERT_TRUE(RunUntil([&] { return !EditOpen(); }));
        const auto labels = StoredLabels();
        if (c.kept.empty()) {
            EXPECT_TRUE(labels.empty());
        } else {
            ASSERT_EQ(labels.size(), 1u);
            EXPECT_EQ(labels[0].text, c.kept);
            EXPECT_EQ(DifferentPixels(View().Canvas()->NoteBitmap(), Expected(c.kept, at)), 0);
        }
        EndInProcess(app);
    }
}

// Line breaks typed in the title and body-text dialogs are CR LF, as the device's edit gives them;
// the breaks a stored text came with come back as they were.
TEST_F(TextToolWindowsTest, LineBreaksTypedInTheTextDialogsAreCrLfAndStoredOnesStay)
{
    struct Case {
        const char* command;
        NoteElementTag tag;
    } const cases[] = {{"Edit Title", NoteElementTag::NoteTitle},
                       {"Edit Text", NoteElementTag::BodyText}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        WriteOneNote();
        {
            NoteList list(device.NoteFile().string());
            auto note = list.LoadNote(0);
            ASSERT_TRUE(note);
            ASSERT_TRUE(note->SetNoteString(c.tag, std::u16string_view(u"first\r\nsecond\nthird")));
            ASSERT_TRUE(note->SaveRecord());
        }
        Start();
        ui::testing::Script script;
        TapMenu(script, [this] { return Frame(); }, {"Menu", "Note", c.command});
        script.When([] { return RunningDialog() && RunningDialog()->IsVisible(); },
                    [] {
                        // Below the text: the caret goes to its end.
                        ui::Control* edit = ui::Dialog::Running()->GetControl(IDC_TEXT_EDIT);
                        const gdi::Rect box = edit->ScreenRect();
                        ui::testing::Tap({box.left + 20, box.bottom - 20});
                        ui::testing::PressKey(ui::Key::Enter);
                        ui::testing::TypeText("fourth");
                    });
        TapMenu(script, RunningDialog, {"Set"});
        script.Start();
        ASSERT_TRUE(RunUntil([&] { return script.Done() && !ui::Dialog::Running(); }));
        EXPECT_EQ(CurrentNote().GetNoteString(c.tag), u"first\r\nsecond\nthird\r\nfourth");
        EndInProcess(app);
    }
}

// A body text too long for the note is said while the dialog stays open with it, so nothing typed
// is lost: the box is answered with Enter, the text shortened with Backspace and Set again. The
// box is the device's own, over the dialog; the edit has the keys again once it has gone.
TEST_F(TextToolWindowsTest, ATextTooLongForTheNoteIsSaidAndStaysOpenToBeShortened)
{
    unsetenv(device::kMessageLogVariable);
    Start();
    const std::u16string said = u"The note's text is longer than a note can keep (16382 characters "
                                u"at most). Make it shorter, then tap Set again.";
    const device::MessageBoxLayout box = device::DialogLayout({u"Jexto", said});
    // The box's caption strip shows at its top right corner once it is drawn.
    const gdi::Point boxCaption{box.box.right - 3, box.box.top + box.caption.bottom / 2};
    auto boxShown = [&] { return ui::testing::ScreenPixel(boxCaption) == kSoftKeyColour; };
    auto dialogEdit = [] {
        ui::Dialog* dialog = ui::Dialog::Running();
        return dialog ? dialog->GetControlAs<ui::EditBox>(IDC_TEXT_EDIT) : nullptr;
    };
    const std::string full(NoteFormat::kMaxTextChars, 'x');
    ui::testing::Script script;
    TapMenu(script, [this] { return Frame(); }, {"Menu", "Note", "Edit Text"});
    script.When([&] { return dialogEdit() && dialogEdit()->HasFocus(); },
                [&] {
                    dialogEdit()->SetText(full);
                    dialogEdit()->SetSelection(static_cast<long>(full.size()), -1);
                    ui::testing::TypeText("yz");
                });
    TapMenu(script, RunningDialog, {"Set"});
    // The edit keeps the focus until the box takes it; only then may the screen be read, which
    // would run the queued tap from this very step.
    script.When([&] { return !dialogEdit()->HasFocus() && boxShown(); },
                [&] {
                    Shot("too-long-said");
                    ui::testing::PressKey(ui::Key::Enter);
                });
    script.When([&] { return !boxShown(); },
                [&] {
                    EXPECT_EQ(dialogEdit()->GetText(), full + "yz") << "nothing typed is lost";
                    ui::testing::PressKey(ui::Key::Back);
                    ui::testing::PressKey(ui::Key::Back);
                });
    TapMenu(script, RunningDialog, {"Set"});
    script.Start();
    ASSERT_TRUE(RunUntil([&] { return script.Done() && !ui::Dialog::Running(); }));
    EXPECT_EQ(CurrentNote().GetNoteString(NoteElementTag::BodyText),
              std::u16string(full.begin(), full.end()));
}

// Insert Timestamp changes the drawing: on a locked note it refuses as every other change of the
// drawing does: nothing is drawn and no label is stored.
TEST_F(TextToolWindowsTest, InsertTimestampOnALockedNoteIsRefused)
{
    Start();
    CurrentNote().SetUnlocked(0);
    app->GetDocument()->UpdateViewsSaveNote();
    app->GetDocument()->SaveCurrentNote();
    const gdi::Dib drawn = View().Canvas()->NoteBitmap();
    ui::testing::Script script;
    TapMenu(script, [this] { return Frame(); }, {"Menu", "Note", "Insert Timestamp"});
    script.Start();
    ASSERT_TRUE(RunUntil([&] { return script.Done() && ui::OpenPopupItemRects().empty(); }));
    ui::testing::Flush();
    EXPECT_FALSE(EditOpen());
    EXPECT_TRUE(CurrentNote().TextLabels().empty());
    EXPECT_EQ(device.TakeMessages(),
              std::vector<std::string>{
                  "This note is locked and cannot be changed, tap the lock icon to unlock"});
    EXPECT_EQ(DifferentPixels(View().Canvas()->NoteBitmap(), drawn), 0) << "nothing drawn";
    EXPECT_TRUE(StoredLabels().empty());
}

} // namespace
