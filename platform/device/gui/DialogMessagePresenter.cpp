#include "platform/device/gui/DialogMessagePresenter.h"

#include "platform/device/gui/MessageBoxLayout.h"
#include "platform/device/ScreenProfile.h"
#include "platform/device/TextEncoding.h"
#include "platform/device/WindowStation.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/init.h>

#include <algorithm>
#include <cstdio>

namespace device {
namespace {

// Goes through UTF-8, so a lone surrogate in the text shows as U+FFFD instead of making the
// conversion fail.
wxString ToWx(std::u16string_view text)
{
    return wxString::FromUTF8(ToUtf8(text));
}

wxRect ToWx(const gdi::Rect& rect)
{
    return wxRect(rect.left, rect.top, static_cast<int>(rect.Width()),
                  static_cast<int>(rect.Height()));
}

// Takes the height in pixels; a width of 0 leaves the toolkit to pick the matching one. Measuring
// and painting must both get their fonts here, or the text would not fit the rectangles laid out
// for it.
wxFont BoxFont(int pixelHeight, bool bold)
{
    wxFontInfo info(wxSize(0, pixelHeight));
    info.FaceName("DejaVu Sans").Family(wxFONTFAMILY_SWISS);
    if (bold)
        info.Bold();
    return wxFont(info);
}

// The device's colours for a box: the caption strip of its top-level windows, a light face.
const wxColour kCaptionBack(32, 40, 64);
const wxColour kCaptionText(255, 255, 255);
const wxColour kFace(240, 240, 240);
const wxColour kFrame(32, 40, 64);
const wxColour kText(0, 0, 0);
const wxColour kButtonFace(224, 224, 224);
const wxColour kButtonPressed(176, 176, 176);
const wxColour kButtonFrame(96, 96, 96);

// Draws within the largest square at the top left of the rectangle, scaling everything from its
// side. With a side of 32 the circle has radius 16, the mark a 24 pixel font, and the error cross
// arms of 8 drawn with a pen 4 wide.
void DrawIcon(wxDC& dc, MessageIcon icon, const wxRect& r)
{
    const int size = std::min(r.width, r.height);
    const wxPoint centre(r.x + size / 2, r.y + size / 2);
    const int radius = size / 2;
    dc.SetPen(*wxTRANSPARENT_PEN);
    // Centres the mark by its measured extent, so the font has to be set before measuring.
    const auto mark = [&](const wxString& text, const wxColour& colour) {
        dc.SetFont(BoxFont(size * 3 / 4, true));
        dc.SetTextForeground(colour);
        const wxSize extent = dc.GetTextExtent(text);
        dc.DrawText(text, centre.x - extent.x / 2, centre.y - extent.y / 2);
    };
    switch (icon) {
    case MessageIcon::None:
        return;
    case MessageIcon::Information:
        dc.SetBrush(wxBrush(wxColour(0, 90, 200)));
        dc.DrawCircle(centre, radius);
        mark("i", *wxWHITE);
        return;
    case MessageIcon::Question:
        dc.SetBrush(wxBrush(wxColour(0, 90, 200)));
        dc.DrawCircle(centre, radius);
        mark("?", *wxWHITE);
        return;
    case MessageIcon::Warning: {
        dc.SetBrush(wxBrush(wxColour(240, 190, 0)));
        const wxPoint corners[] = {
            {r.x + size / 2, r.y}, {r.x + size - 1, r.y + size - 1}, {r.x, r.y + size - 1}};
        dc.DrawPolygon(3, corners);
        mark("!", *wxBLACK);
        return;
    }
    case MessageIcon::Error: {
        dc.SetBrush(wxBrush(wxColour(200, 30, 30)));
        dc.DrawCircle(centre, radius);
        // The pen is transparent until here so that the shapes have no outline; the cross is made
        // of lines and needs a real one, at least 2 pixels wide.
        dc.SetPen(wxPen(*wxWHITE, std::max(2, size / 8)));
        const int arm = size / 4;
        dc.DrawLine(centre.x - arm, centre.y - arm, centre.x + arm, centre.y + arm);
        dc.DrawLine(centre.x - arm, centre.y + arm, centre.x + arm, centre.y - arm);
        return;
    }
    }
}

// A borderless dialog with one child window that covers it. The layout's box is in screen
// coordinates, while the other rectangles are measured from the box's corner and are used directly
// on the child. Any way of closing it ends in Answer(MessageAnswer), which stores the result for
// ShowDialog to read.
class MessageBoxDialog : public wxDialog {
public:
    // The base class reads layout.box before layout is moved into the member, as bases are
    // initialised first. After that only m_layout may be used.
    MessageBoxDialog(const MessageRequest& request, MessageBoxLayout layout)
        : wxDialog(nullptr, wxID_ANY, ToWx(ShownCaption(request)), wxDefaultPosition,
                   ToWx(layout.box).GetSize(), wxBORDER_NONE | wxSTAY_ON_TOP | wxWANTS_CHARS),
          m_request(request), m_layout(std::move(layout)), m_answers(ButtonsOf(request.buttons))
    {
        // A box ended from outside (the program is ending) answers as Escape does: nothing is agreed
        // to unseen.
        m_answer = EscapeAnswer();
        // The box is drawn on a child that takes the keys: a top-level window without one has
        // nothing to give the keyboard to.
        m_face = new wxWindow(this, wxID_ANY, wxPoint(0, 0), ToWx(m_layout.box).GetSize(),
                              wxBORDER_NONE | wxWANTS_CHARS);
        // Tells the toolkit that OnPaint covers the whole window, so it does not erase the
        // background first and cause flicker.
        m_face->SetBackgroundStyle(wxBG_STYLE_PAINT);
        m_face->Bind(wxEVT_PAINT, &MessageBoxDialog::OnPaint, this);
        m_face->Bind(wxEVT_LEFT_DOWN, &MessageBoxDialog::OnPenDown, this);
        m_face->Bind(wxEVT_LEFT_UP, &MessageBoxDialog::OnPenUp, this);
        // The char hook reaches the dialog before the focused child handles the key, so Enter and
        // Escape work wherever the focus is.
        Bind(wxEVT_CHAR_HOOK, &MessageBoxDialog::OnKey, this);
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Answer(EscapeAnswer()); });
        // The toolkit places a new window itself and skips a move to where it believes the window
        // already is; so the box is made without a place and moved once it is shown.
        Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
            if (event.IsShown()) {
                // Put off until the show event has been handled, so the move applies to a window
                // that is already shown.
                CallAfter([this] {
                    Move(m_layout.box.left, m_layout.box.top);
                    Raise();
                    m_face->SetFocus();
                });
            }
            event.Skip();
        });
    }

    MessageAnswer Answer() const { return m_answer; }

private:
    // Escape means Cancel, else No; a box with OK alone is closed with OK.
    MessageAnswer EscapeAnswer() const
    {
        for (MessageAnswer answer : {MessageAnswer::Cancel, MessageAnswer::No}) {
            if (std::find(m_answers.begin(), m_answers.end(), answer) != m_answers.end())
                return answer;
        }
        // Needs at least one button in the request; front of an empty list is undefined.
        return m_answers.front();
    }

    void Answer(MessageAnswer answer)
    {
        // Stored before the modal loop ends. The return code is the same for every button, so the
        // answer travels in this member alone.
        m_answer = answer;
        if (IsModal())
            EndModal(wxID_OK);
    }

    // Returns the index of the button under the point, or -1 when there is none; the index is also
    // valid for m_answers.
    int ButtonAt(const wxPoint& at) const
    {
        for (size_t i = 0; i < m_layout.buttons.size(); ++i) {
            if (m_layout.buttons[i].Contains(at.x, at.y))
                return static_cast<int>(i);
        }
        return -1;
    }

    void OnPenDown(wxMouseEvent& event)
    {
        m_pressed = ButtonAt(event.GetPosition());
        // With the mouse captured, the release arrives here even when the pen has left the box.
        if (m_pressed >= 0 && !m_face->HasCapture())
            m_face->CaptureMouse();
        m_face->Refresh();
    }

    void OnPenUp(wxMouseEvent& event)
    {
        // Cleared before the repaint so that the button is drawn released, with a copy kept for
        // the comparison below.
        const int pressed = m_pressed;
        m_pressed = -1;
        if (m_face->HasCapture())
            m_face->ReleaseMouse();
        m_face->Refresh();
        // A button counts only when pressed and released on it; sliding off before lifting the pen
        // cancels the press.
        if (pressed >= 0 && ButtonAt(event.GetPosition()) == pressed) {
            Answer(m_answers[static_cast<size_t>(pressed)]);
        }
    }

    void OnKey(wxKeyEvent& event)
    {
        switch (event.GetKeyCode()) {
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
            Answer(DefaultAnswer(m_request));
            return;
        case WXK_ESCAPE:
            Answer(EscapeAnswer());
            return;
        default:
            // Skipping passes other keys on to normal handling; without it the hook would swallow
            // them.
            event.Skip();
        }
    }

    void OnPaint(wxPaintEvent&)
    {
        wxPaintDC dc(m_face);
        const wxRect whole(wxPoint(0, 0), m_face->GetClientSize());
        dc.SetPen(wxPen(kFrame));
        dc.SetBrush(wxBrush(kFace));
        dc.DrawRectangle(whole);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(kCaptionBack));
        dc.DrawRectangle(ToWx(m_layout.caption));

        dc.SetFont(BoxFont(m_layout.fonts.caption, true));
        dc.SetTextForeground(kCaptionText);
        const wxRect captionText = ToWx(m_layout.captionText);
        const wxString caption = ToWx(ShownCaption(m_request));
        // A caption too long for its strip is cut at the edge instead of running over the rest of
        // the box; the region is removed before anything else is drawn.
        dc.SetClippingRegion(captionText);
        dc.DrawText(caption, captionText.x,
                    captionText.y + (captionText.height - dc.GetTextExtent(caption).y) / 2);
        dc.DestroyClippingRegion();

        if (!m_layout.icon.IsEmpty())
            DrawIcon(dc, m_request.icon, ToWx(m_layout.icon));

        dc.SetFont(BoxFont(m_layout.fonts.text, false));
        dc.SetTextForeground(kText);
        for (const MessageBoxLine& line : m_layout.lines) {
            const wxRect rect = ToWx(line.rect);
            const wxString text = ToWx(line.text);
            dc.DrawText(text, rect.x, rect.y + (rect.height - dc.GetTextExtent(text).y) / 2);
        }

        dc.SetFont(BoxFont(m_layout.fonts.button, false));
        const int defaultIndex = DefaultButtonIndex(m_request);
        for (size_t i = 0; i < m_layout.buttons.size(); ++i) {
            const wxRect rect = ToWx(m_layout.buttons[i]);
            const bool isDefault = static_cast<int>(i) == defaultIndex;
            // The default button, the one Enter answers with, is marked by a darker frame 2 pixels
            // wide.
            dc.SetPen(wxPen(isDefault ? kFrame : kButtonFrame, isDefault ? 2 : 1));
            dc.SetBrush(wxBrush(static_cast<int>(i) == m_pressed ? kButtonPressed : kButtonFace));
            dc.DrawRectangle(rect);
            const wxString label = ToWx(ButtonLabel(m_answers[i]));
            const wxSize extent = dc.GetTextExtent(label);
            dc.DrawText(label, rect.x + (rect.width - extent.x) / 2,
                        rect.y + (rect.height - extent.y) / 2);
        }
    }

    MessageRequest m_request;
    MessageBoxLayout m_layout;
    wxWindow* m_face = nullptr; // owned by the dialog
    // In the order of m_layout.buttons: the same index gives a button's rectangle, label and
    // answer.
    std::vector<MessageAnswer> m_answers;
    MessageAnswer m_answer = MessageAnswer::Cancel;
    // Index of the button held down, or -1; OnPaint uses it to pick the pressed colour.
    int m_pressed = -1;
};

// An open box is a top-level window of its program, listed on its device while it shows, so the
// task-switch list can bring back a box that another program covered. It takes no posted requests
// (no channel): it is never taken for its program's frame, and announcements reach the program
// once, through its frame.
class StationListing {
public:
    explicit StationListing(std::u16string_view caption)
    {
        const auto root = DeviceRoot::FromEnvironment();
        if (root && root->HoldsDevice())
            m_station = WindowStation::Open(*root);
        if (m_station)
            m_window = m_station->AddWindow(caption);
    }
    ~StationListing()
    {
        if (m_station && m_window)
            m_station->RemoveWindow(*m_window);
    }
    StationListing(const StationListing&) = delete;
    StationListing& operator=(const StationListing&) = delete;

private:
    std::unique_ptr<WindowStation> m_station;
    std::optional<WindowId> m_window;
};

MessageAnswer ShowDialog(const MessageRequest& request)
{
    const StationListing listed(ShownCaption(request));
    MessageBoxDialog dialog(request, DialogLayout(request));
    dialog.ShowModal();
    return dialog.Answer();
}

// A program with no toolkit application gets one for the rest of its life: the toolkit cannot be
// started again once it has been cleaned up, and a program may show several boxes.
bool ToolkitReady()
{
    // The static is set once, on the first call, so a failed start is remembered as well and not
    // tried again. An application the program already has is used as it is.
    static const bool started = wxTheApp != nullptr || [] {
        wxApp::SetInstance(new wxApp());
        // Static because the toolkit may keep referring to the arguments long after this function
        // returns.
        static int argc = 1;
        static char name[] = "jexto";
        static char* argv[] = {name, nullptr};
        return wxEntryStart(argc, argv);
    }();
    return started;
}

} // namespace

MessageBoxLayout DialogLayout(const MessageRequest& request)
{
    // Text can only be measured on a device context, so a one-pixel bitmap stands in for the
    // screen. Creating it requires a running toolkit.
    wxBitmap scratch(1, 1);
    wxMemoryDC measuring(scratch);
    // Handed to the layout code, which asks for widths without having to know the toolkit; the
    // font is set anew for each request because height and weight vary.
    const TextWidth width = [&](std::u16string_view text, int fontHeight, bool bold) {
        measuring.SetFont(BoxFont(fontHeight, bold));
        return measuring.GetTextExtent(ToWx(text)).x;
    };
    return LayOutMessageBox(request, CurrentScreenProfile(), width);
}

MessageAnswer DialogMessagePresenter::Show(const MessageRequest& request)
{
    if (!ToolkitReady()) {
        std::fprintf(stderr, "%s: %s\n", ToUtf8(ShownCaption(request)).c_str(),
                     ToUtf8(request.text).c_str());
        // The same answer Enter would give, so a program without a display carries on instead of
        // waiting for input that cannot come.
        return DefaultAnswer(request);
    }
    return ShowDialog(request);
}

} // namespace device
