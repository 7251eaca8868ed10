/*
 * Puts the device's dialog controls on top of the toolkit: some wrap a native wx widget, the
 * others (labels, owner-drawn buttons, scroll bars, time pickers) are child windows that paint
 * themselves and follow the pen. ControlSet::CreateAll walks a dialog template, takes a control
 * bound beforehand or has MakeControl choose one, and calls Create, which stores id, parent and
 * font height before the class's own CreateNative runs. Toolkit events and pen or key input end in
 * Notify, which passes the control's id to the parent, or in the parent's OnScroll for scroll
 * bars. Text that is too wide switches a control to the condensed face, either through FitText or
 * while it is painted.
 */
#include "platform/ui/Controls.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combo.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/dcmemory.h>
#include <wx/listbox.h>
#include <wx/odcombo.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include <gtk/gtk.h>

#include <algorithm>

#include "platform/ui/Painter.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toolkit.h"

namespace ui {
namespace {

using detail::ToWx;

// The native window that children are placed in; null when the parent has none, which
// Control::Create tests before anything is made.
wxWindow* Host(Window& parent)
{
    return detail::Access::ChildParent(parent);
}

// Gives null both when the window has no native side yet and when that side is of another class,
// so one null test in the caller covers the two cases.
template <typename T>
T* NativeAs(const Window& window)
{
    return dynamic_cast<T*>(detail::Access::Native(window));
}

// The cast goes sideways: a toolkit list is a window and an item container through two separate
// bases, so drop-down lists and list boxes can share the code of ItemList.
wxItemContainer* Items(const Window& window)
{
    return NativeAs<wxItemContainer>(window);
}

// The toolkit's theme gives its controls minimum sizes of a desktop (buttons and the fields of
// drop-down lists at least 34 pixels high, inner padding, margins round labels), which would push
// the device's controls out of their template rectangles. The controls made in a host marked so
// have none of them and take the size they are given.
void MakeControlsAtTemplateSize(wxWindow& host)
{
    // One style provider serves the whole process. It is made on the first call and kept from then
    // on, so later calls only mark their host.
    static GtkCssProvider* style = nullptr;
    if (!style) {
        style = gtk_css_provider_new();
        gtk_css_provider_load_from_data(
            style,
            ".device-controls button, .device-controls entry {"
            " min-height: 0; min-width: 0; padding: 0 2px; }"
            ".device-controls checkbutton { padding: 0; }"
            ".device-controls checkbutton label { margin: 0; }"
            ".device-controls check { margin: 0 3px 0 0; }"
            // The thumb reaches half its width beyond the ends of the trough.
            ".device-controls scale { padding: 0 10px; }",
            -1, nullptr);
        // The provider applies to the entire screen; it is the class name in its selectors that
        // confines the rules to marked hosts. Application priority puts them above the theme's own
        // sizes.
        gtk_style_context_add_provider_for_screen(gdk_screen_get_default(),
                                                  GTK_STYLE_PROVIDER(style),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    // Control::Create comes here for each control, so a host is marked many times over; adding a
    // style class a widget already has changes nothing.
    if (GtkWidget* widget = host.GetHandle())
        gtk_style_context_add_class(gtk_widget_get_style_context(widget), "device-controls");
}

// The frame round a drop-down list's field: its border and the room the toolkit keeps round the text.
constexpr int kFieldFrame = 3;

// Font metrics need a drawing context, and a memory context needs a bitmap selected into it. One
// pixel is enough because nothing is drawn.
int LineHeight(int fontHeight)
{
    wxBitmap scratch(1, 1);
    wxMemoryDC dc(scratch);
    dc.SetFont(detail::DeviceFont(fontHeight));
    return dc.GetCharHeight();
}

// The toolkit control needs more width for its text than it has.
bool ToolkitTextTooWide(wxWindow& native)
{
    // Without a widget there is nothing to measure, and the text counts as fitting.
    GtkWidget* widget = native.GetHandle();
    if (!widget)
        return false;
    // The toolkit measures a drop-down list's items only once it has shown them; the wrapper
    // measures them in the control's font at once.
    if (dynamic_cast<wxOwnerDrawnComboBox*>(&native)) {
        // The wrapper remembers its best size. Without dropping it, the answer could belong to the
        // previous font or to the items before the last one was added.
        native.InvalidateBestSize();
        return native.GetBestSize().x > native.GetSize().x;
    }
    // The natural width is what the widget asks for with its present text and font. With a natural
    // width of 84 in a control 80 wide the text is too wide; at exactly 80 it still fits.
    int natural = 0;
    gtk_widget_get_preferred_width(widget, nullptr, &natural);
    return natural > native.GetSize().x;
}

} // namespace

// ---- Control ----

Control::Control() = default;
Control::~Control() = default;

// The sink comes into being with the first handler that is connected, and the control owns it.
detail::EventSink& Control::Sink()
{
    if (!m_sink)
        m_sink = std::make_unique<detail::EventSink>();
    return *m_sink;
}

// Works once per control: a second call, or a parent without a native window, returns false and
// leaves the control untouched. The pixel rectangle is in the parent's coordinates.
bool Control::Create(Window& parent, const ControlTemplate& entry, const gdi::Rect& pixels,
                     int fontHeight)
{
    if (Exists() || !Host(parent))
        return false;
    // These three are stored before CreateNative, because the handlers connected there report with
    // the id and the parent, and several classes size their native widget by the font height.
    m_id = entry.id;
    m_parent = &parent;
    m_fontHeight = fontHeight;
    // Made in the dialog font from the start, so that the toolkit sizes them for it.
    MakeControlsAtTemplateSize(*Host(parent));
    Host(parent)->SetOwnFont(detail::DeviceFont(fontHeight));
    if (!CreateNative(parent, entry, pixels))
        return false;
    // The kind alone does not settle who fits the text, since MakeControl answers the kind Button
    // with an OwnerDrawnButton too; the cast to a toolkit control tells them apart.
    wxWindow* native = Native();
    // The layer's own texts choose their face as they are drawn.
    m_fitsText = dynamic_cast<wxControl*>(native) &&
                 (entry.kind == ControlKind::Button || entry.kind == ControlKind::CheckBox ||
                  entry.kind == ControlKind::DropDownList);
    FitText();
    if (entry.style & style::Disabled)
        native->Disable();
    if (entry.style & style::Hidden)
        native->Hide();
    return true;
}

// Chooses between the normal and the condensed face for the present text. Create, SetText and
// AddItem call it, each after something that can change the width needed.
void Control::FitText()
{
    wxWindow* native = Native();
    if (!native)
        return;
    // The normal face is set again before measuring. Otherwise a control once condensed would be
    // measured in the narrow face, and the result would flip with each call.
    native->SetFont(detail::DeviceFont(m_fontHeight));
    SetCondensed(m_fitsText && ToolkitTextTooWide(*native));
    if (IsCondensed())
        native->SetFont(detail::DeviceFont(m_fontHeight, false, true));
}

std::string Control::GetText() const
{
    wxWindow* native = Native();
    return native ? native->GetLabel().utf8_string() : std::string();
}

void Control::SetText(const std::string& text)
{
    if (wxWindow* native = Native())
        native->SetLabel(wxString::FromUTF8(text));
    // The new text may need the narrow face, or may fit the normal one again after a long text.
    FitText();
}

void Control::OnFocusChange(bool gained)
{
    Notify(gained ? Notification::FocusGained : Notification::FocusLost);
}

// Calls the parent directly, so its reaction has run by the time this returns. Before Create has
// stored a parent the notification is dropped.
void Control::Notify(Notification what)
{
    if (m_parent)
        m_parent->OnNotify(m_id, what);
}

// ---- StaticText ----

bool StaticText::CreateNative(Window& parent, const ControlTemplate& entry, const gdi::Rect& pixels)
{
    m_text = entry.text;
    m_notify = entry.style & style::Notify;
    // Centring wins when a template sets both alignment bits; with neither set the text starts at
    // the left.
    m_align = entry.style & style::AlignCenter  ? TextAlign::Center
              : entry.style & style::AlignRight ? TextAlign::Right
                                                : TextAlign::Left;
    return CreateChild(parent, pixels, true);
}

void StaticText::SetText(const std::string& text)
{
    m_text = text;
    Invalidate();
}

void StaticText::SetTextColour(gdi::Colour colour)
{
    m_colour = colour;
    Invalidate();
}

void StaticText::OnPaint(Painter& painter)
{
    // The base class paints first, so that the text lands on top of whatever it draws.
    Window::OnPaint(painter);
    // The face is chosen anew with each painting, since text and size may have changed since the
    // last. With a line height of 14, a room 20 high counts as one line (20 < 28) and may take the
    // narrow face; a room 30 high wraps in the normal one.
    const gdi::Rect room = ClientRect();
    // A label of one line that the device's face makes too wide takes the narrower face.
    SetCondensed(room.Height() < 2 * LineHeight(FontHeight()) &&
                 painter.TextWidth(m_text, FontHeight()) > room.Width());
    painter.DrawWrappedText(m_text, room, m_align, m_colour, FontHeight(), IsCondensed());
}

// A label answers a tap only when its template carries the notify style, and only if the pen lifts
// inside it.
void StaticText::OnPenUp(gdi::Point p)
{
    if (m_notify && ClientRect().Contains(p))
        Notify(Notification::Clicked);
}

// ---- EditBox ----

bool EditBox::CreateNative(Window& parent, const ControlTemplate& entry, const gdi::Rect& pixels)
{
    m_multiline = entry.style & style::Multiline;
    long flags = m_multiline ? wxTE_MULTILINE : 0;
    if (entry.style & style::ReadOnly)
        flags |= wxTE_READONLY;
    // The toolkit's parent window owns the widget and deletes it with its other children, hence
    // the plain new here and in the classes below.
    auto* native = new wxTextCtrl(Host(parent), wxID_ANY, wxString::FromUTF8(entry.text),
                                  ToWx(pixels.TopLeft()), ToWx(pixels.GetSize()), flags);
    Attach(native, false);
    detail::UseSolidScrollBars(*native);
    // Connected after construction, so the template's initial text is not reported as a change.
    Sink().On(*native, wxEVT_TEXT, [this](wxEvent&) { Notify(Notification::TextChanged); });
    if (m_multiline) {
        // The device's multi-line edit breaks a typed line with CR LF, as the notes keep their
        // texts; breaks the text came with stay as they are.
        Sink().On(*native, wxEVT_KEY_DOWN, [native](wxEvent& event) {
            auto& key = static_cast<wxKeyEvent&>(event);
            const int code = key.GetKeyCode();
            // Return with a modifier, or in a read-only field, falls through to Skip and stays
            // with the toolkit.
            if ((code == WXK_RETURN || code == WXK_NUMPAD_ENTER) && !key.HasAnyModifiers() &&
                native->IsEditable()) {
                // The handler returns without Skip, so the toolkit does not add a line break of
                // its own after this one.
                native->WriteText("\r\n");
                return;
            }
            event.Skip();
        });
    }
    return true;
}

std::string EditBox::GetText() const
{
    auto* native = NativeAs<wxTextCtrl>(*this);
    return native ? native->GetValue().utf8_string() : std::string();
}

void EditBox::SetText(const std::string& text)
{
    // ChangeValue sends no text event, so text set by the program does not come back to the parent
    // as TextChanged.
    if (auto* native = NativeAs<wxTextCtrl>(*this))
        native->ChangeValue(wxString::FromUTF8(text));
}

void EditBox::SetSelection(long from, long to)
{
    // Equal positions place the caret without selecting anything; the toolkit takes -1 for both as
    // the whole text.
    if (auto* native = NativeAs<wxTextCtrl>(*this))
        native->SetSelection(from, to);
}

void EditBox::ReplaceSelection(const std::string& text)
{
    // Writes over the selection, or at the caret when nothing is selected. Unlike SetText this
    // raises the toolkit's text event, so the parent hears TextChanged.
    if (auto* native = NativeAs<wxTextCtrl>(*this))
        native->WriteText(wxString::FromUTF8(text));
}

// ---- buttons ----

bool PushButton::CreateNative(Window& parent, const ControlTemplate& entry, const gdi::Rect& pixels)
{
    auto* native = new wxButton(Host(parent), wxID_ANY, wxString::FromUTF8(entry.text),
                                ToWx(pixels.TopLeft()), ToWx(pixels.GetSize()));
    if (entry.style & style::DefaultButton)
        native->SetDefault();
    Attach(native, false);
    Sink().On(*native, wxEVT_BUTTON, [this](wxEvent&) { Notify(Notification::Clicked); });
    return true;
}

bool OwnerDrawnButton::CreateNative(Window& parent, const ControlTemplate& entry,
                                    const gdi::Rect& pixels)
{
    // The text is kept here rather than in a native label, because DrawItem needs it at each
    // painting.
    m_text = entry.text;
    return CreateChild(parent, pixels, true);
}

void OwnerDrawnButton::SetText(const std::string& text)
{
    m_text = text;
    Invalidate();
}

void OwnerDrawnButton::DrawItem(Painter& painter, const ButtonState& state)
{
    painter.FillRect(state.rect,
                     state.pressed ? gdi::Colour{200, 200, 200} : gdi::Colour{255, 255, 255});
    painter.FrameRect(state.rect, gdi::Colour{0, 0, 0});
    // Decided before the text is drawn, and again on each drawing, so the face follows a changed
    // text or size without a separate fitting step.
    SetCondensed(painter.TextWidth(m_text, FontHeight()) > state.rect.Width());
    painter.DrawText(m_text, state.rect, TextAlign::Center,
                     state.enabled ? gdi::Colour{0, 0, 0} : gdi::Colour{128, 128, 128},
                     FontHeight(), false, IsCondensed());
}

void OwnerDrawnButton::OnPaint(Painter& painter)
{
    ButtonState state{ClientRect(), m_pressed, HasFocus(), IsEnabled()};
    DrawItem(painter, state);
}

void OwnerDrawnButton::OnPenDown(gdi::Point)
{
    m_pressed = true;
    // With the pen captured, its lift is reported here even when it has slid off the button;
    // without that the button could stay drawn as pressed.
    CapturePen();
    Invalidate();
}

// A click needs a press that began on this button, was not interrupted, and ends inside it.
// Sliding off before lifting cancels it.
void OwnerDrawnButton::OnPenUp(gdi::Point p)
{
    bool wasPressed = m_pressed;
    m_pressed = false;
    ReleasePen();
    Invalidate();
    // The state is reset before the parent is told, so whatever the parent does in response meets
    // a button that is up again.
    if (wasPressed && ClientRect().Contains(p))
        Notify(Notification::Clicked);
}

// An interrupted press ends without a click: with the flag cleared, a later OnPenUp finds nothing
// to report.
void OwnerDrawnButton::OnPenCaptureLost()
{
    m_pressed = false;
    Invalidate();
}

bool CheckBox::CreateNative(Window& parent, const ControlTemplate& entry, const gdi::Rect& pixels)
{
    auto* native = new wxCheckBox(Host(parent), wxID_ANY, wxString::FromUTF8(entry.text),
                                  ToWx(pixels.TopLeft()), wxDefaultSize);
    // The font must be in place before the best size is asked for, as the natural height below
    // depends on it.
    native->SetFont(detail::DeviceFont(FontHeight()));
    // The toolkit's box and text need their natural height; the row keeps its centre.
    int height = std::max(pixels.GetSize().height, native->GetBestSize().y);
    // Half the extra height goes above the row. A template row at top 50 and 12 high, with a
    // natural height of 20, gives 50 - 8 / 2 = 46: the box spans 46 to 66 and its centre stays at
    // 56.
    native->SetSize(pixels.left, pixels.top - (height - pixels.Height()) / 2, pixels.Width(),
                    height);
    Attach(native, false);
    Sink().On(*native, wxEVT_CHECKBOX, [this](wxEvent&) { Notify(Notification::Clicked); });
    return true;
}

bool CheckBox::IsChecked() const
{
    auto* native = NativeAs<wxCheckBox>(*this);
    return native && native->GetValue();
}

void CheckBox::SetChecked(bool checked)
{
    // The toolkit sends no check event for a value set by the program, so the parent gets no
    // Clicked from this.
    if (auto* native = NativeAs<wxCheckBox>(*this))
        native->SetValue(checked);
}

// ---- lists ----

int ItemList::AddItem(const std::string& text)
{
    wxItemContainer* items = Items(*this);
    if (!items)
        return -1;
    int index = items->Append(wxString::FromUTF8(text));
    // m_data runs parallel to the toolkit's items, m_data[i] belonging to item i. The entry goes
    // in at the index Append returned, so the two stay aligned wherever the item landed; its value
    // is 0 until SetItemData.
    m_data.insert(m_data.begin() + index, 0);
    // The new item may be the widest one, which can call for the narrow face in a drop-down list.
    FitText();
    return index;
}

int ItemList::Count() const
{
    wxItemContainer* items = Items(*this);
    return items ? static_cast<int>(items->GetCount()) : 0;
}

std::string ItemList::ItemText(int index) const
{
    // Count is 0 without a native list, so this range test also guards the unchecked use of Items
    // below.
    if (index < 0 || index >= Count())
        return {};
    return Items(*this)->GetString(static_cast<unsigned>(index)).utf8_string();
}

bool ItemList::SetItemData(int index, std::int64_t data)
{
    // An index outside the list changes nothing and returns false, so the parallel data never
    // grows past the items.
    if (index < 0 || index >= Count())
        return false;
    m_data[static_cast<std::size_t>(index)] = data;
    return true;
}

std::int64_t ItemList::ItemData(int index) const
{
    if (index < 0 || index >= Count())
        return 0;
    return m_data[static_cast<std::size_t>(index)];
}

// Returns the first match, or -1. Items that were never given data hold 0, so a search for 0 can
// find one of those.
int ItemList::FindItemData(std::int64_t data) const
{
    auto it = std::find(m_data.begin(), m_data.end(), data);
    return it == m_data.end() ? -1 : static_cast<int>(it - m_data.begin());
}

int ItemList::Selection() const
{
    wxItemContainer* items = Items(*this);
    return items ? items->GetSelection() : -1;
}

void ItemList::SetSelection(int index)
{
    wxItemContainer* items = Items(*this);
    if (!items)
        return;
    // An index out of range clears the selection rather than being ignored. The toolkit sends no
    // selection event for this call, so the parent is not notified.
    items->SetSelection(index >= 0 && index < Count() ? index : wxNOT_FOUND);
}

void ItemList::Clear()
{
    if (wxItemContainer* items = Items(*this))
        items->Clear();
    // Items and data are emptied together; leftover data would attach itself to the items added
    // next.
    m_data.clear();
}

bool DropDownList::CreateNative(Window& parent, const ControlTemplate&, const gdi::Rect& pixels)
{
    // A drop-down list is as tall as one line; the template's height is the height of its open
    // list, which drops down from the field (up when the screen has no room below) and scrolls
    // when the items need more.
    auto* native =
        new wxOwnerDrawnComboBox(Host(parent), wxID_ANY, wxEmptyString, ToWx(pixels.TopLeft()),
                                 wxSize(pixels.Width(), -1), 0, nullptr, wxCB_READONLY);
    native->SetFont(detail::DeviceFont(FontHeight()));
    // The closed list holds one line of the font in its frame.
    const int field = LineHeight(FontHeight()) + 2 * kFieldFrame;
    // Only the closed field is sized here. A line height of 14 gives 14 + 2 * 3 = 20 pixels,
    // whatever height the template states.
    native->SetSize(pixels.left, pixels.top, pixels.Width(), field);
    // The open list's frame is within the template's height too.
    constexpr int kOpenListFrame = 2;
    // With a field of 20, a template height of 100 leaves 100 - 20 - 2 = 78 for the open list. A
    // template of height 20 would leave -2, and the maximum keeps room for one line.
    native->SetPopupMaxHeight(
        std::max(field, static_cast<int>(pixels.Height()) - field - kOpenListFrame));
    Attach(native, false);
    Sink().On(*native, wxEVT_COMBOBOX, [this](wxEvent&) {
        // Choosing the item that was already selected when the list opened is not a change, so the
        // parent hears nothing.
        const bool same = Selection() == m_openedOn;
        // -2 is neither an index nor the -1 of an empty selection. A selection made later without
        // opening the list therefore never counts as the same and is reported.
        m_openedOn = -2;
        if (!same)
            Notify(Notification::SelectionChanged);
    });
    // The open list's scroll bar is solid, so a stylus user sees that there is more. The list is
    // made after the drop-down is announced.
    Sink().On(*native, wxEVT_COMBOBOX_DROPDOWN, [this](wxEvent& event) {
        event.Skip();
        // Remembered before the user can choose, for the comparison in the selection handler
        // above.
        m_openedOn = Selection();
        // Put off until the toolkit has finished opening. The function captures nothing and finds
        // the list again from the window it is handed; each step may come up empty, hence the
        // chain of null tests.
        detail::RunLater(Handle(), [](Window& window) {
            auto* combo = NativeAs<wxOwnerDrawnComboBox>(window);
            wxComboPopup* popup = combo ? combo->GetPopupControl() : nullptr;
            GtkWidget* widget =
                popup && popup->GetControl() ? popup->GetControl()->GetHandle() : nullptr;
            if (widget && GTK_IS_SCROLLED_WINDOW(widget))
                gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(widget), FALSE);
        });
    });
    // Told once the list has settled on the item chosen, which the toolkit sets after closing.
    Sink().On(*native, wxEVT_COMBOBOX_CLOSEUP, [this](wxEvent& event) {
        event.Skip();
        // CloseUp follows each closing, also one in which nothing new was chosen, so a parent can
        // tell the end of browsing from a change of selection.
        detail::RunLater(Handle(), [](Window& window) {
            if (auto* list = dynamic_cast<DropDownList*>(&window))
                list->Notify(Notification::CloseUp);
        });
    });
    return true;
}

// In screen coordinates, since the open list is a window of its own; no value while it is closed.
std::optional<gdi::Rect> DropDownList::OpenListRect() const
{
    auto* native = NativeAs<wxOwnerDrawnComboBox>(*this);
    if (!native || !native->IsPopupShown() || !native->GetPopupWindow())
        return std::nullopt;
    return detail::FromWx(native->GetPopupWindow()->GetScreenRect());
}

std::optional<gdi::Rect> DropDownList::OpenItemRect(int index) const
{
    auto* native = NativeAs<wxOwnerDrawnComboBox>(*this);
    if (!native || !native->IsPopupShown() || index < 0 || index >= Count())
        return std::nullopt;
    auto* list = dynamic_cast<wxVListBoxComboPopup*>(native->GetPopupControl());
    if (!list)
        return std::nullopt;
    // The list gives the row relative to its own client area; the conversion puts it into the same
    // screen coordinates as OpenListRect.
    wxRect item = list->GetItemRect(static_cast<std::size_t>(index));
    item.SetPosition(list->ClientToScreen(item.GetPosition()));
    return detail::FromWx(item);
}

bool ListBox::CreateNative(Window& parent, const ControlTemplate&, const gdi::Rect& pixels)
{
    auto* native = new wxListBox(Host(parent), wxID_ANY, ToWx(pixels.TopLeft()),
                                 ToWx(pixels.GetSize()), 0, nullptr, wxLB_SINGLE);
    Attach(native, false);
    detail::UseSolidScrollBars(*native);
    // The device's list chooses the row under the pen as it goes down and tells the parent every
    // time, also for the row already chosen. The toolkit never sees the tap: it would say nothing
    // for a chosen row, and it chooses again when the pen comes up, in a list the parent may have
    // refilled by then.
    Sink().On(*native, wxEVT_LEFT_DOWN, [this](wxEvent& event) {
        ChooseAt(detail::FromWx(static_cast<wxMouseEvent&>(event).GetPosition()));
    });
    Sink().On(*native, wxEVT_LEFT_UP, [](wxEvent&) {});
    // The second press of a double tap has come as a press of its own already.
    Sink().On(*native, wxEVT_LEFT_DCLICK,
              [this](wxEvent&) { Notify(Notification::DoubleClicked); });
    // The keys move the selection through the toolkit; its other choices (the first row, when
    // the list takes the focus) are not the user's.
    Sink().On(*native, wxEVT_KEY_DOWN, [this](wxEvent& event) {
        // Marks the choices that follow as the user's. The toolkit handles the key only after this
        // handler has returned, so the flag cannot be cleared here and is reset by a deferred
        // call.
        m_inKey = true;
        event.Skip();
        detail::RunLater(Handle(), [](Window& window) {
            if (auto* list = dynamic_cast<ListBox*>(&window))
                list->m_inKey = false;
        });
    });
    Sink().On(*native, wxEVT_LISTBOX, [this](wxEvent&) {
        // Pen choices do not need this path, as ChooseAt notifies the parent itself.
        if (m_inKey)
            Notify(Notification::SelectionChanged);
    });
    return true;
}

int ListBox::TopRow() const
{
    auto* native = NativeAs<wxListBox>(*this);
    return native ? native->GetTopItem() : -1;
}

void ListBox::ChooseAt(gdi::Point p)
{
    auto* native = NativeAs<wxListBox>(*this);
    if (!native)
        return;
    // Read before the focus is set, because a list that takes the focus may select its first row
    // by itself.
    const int chosen = native->GetSelection();
    native->SetFocus();
    const int row = native->HitTest(ToWx(p));
    // A tap below the last row puts the earlier choice back and tells nobody; a tap on a row
    // selects it, even if it was chosen already.
    native->SetSelection(row == wxNOT_FOUND ? chosen : row);
    // Left to the end because the parent may refill the list in response, which would make the row
    // number stale.
    if (row != wxNOT_FOUND)
        Notify(Notification::SelectionChanged);
}

// ---- scroll bar and track bar ----

namespace {

constexpr int kRepeatTimer = 1;
// The device's typematic pace for a held arrow or trough.
constexpr int kFirstRepeatMs = 400;
// Holding an arrow for one second gives a step at once and then at 400, 500 and so on up to 1000
// ms, about eight steps.
constexpr int kRepeatMs = 100;

constexpr gdi::Colour kBarFace{192, 192, 192};
constexpr gdi::Colour kBarPressed{128, 128, 128};
constexpr gdi::Colour kBarTrough{232, 232, 232};
constexpr gdi::Colour kBarLine{0, 0, 0};

// A solid triangle pointing up (or down, left, right) in box.
void DrawArrow(Painter& painter, const gdi::Rect& box, bool vertical, bool towardsStart)
{
    const gdi::Size boxSize = box.GetSize();
    const int size = std::max(1, std::min(boxSize.width, boxSize.height) / 4);
    const gdi::Point centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    // The triangle is built of one-pixel rows that widen by two. In a box of 16 by 16 the size is
    // 4, so the rows are 1, 3, 5 and 7 pixels wide, and an arrow towards the start runs from 2
    // pixels before the centre to 1 after it.
    for (int i = 0; i < size; ++i) {
        // Row i counts from the tip.
        const int along = towardsStart ? -size / 2 + i : size / 2 - i;
        if (vertical)
            painter.FillRect(
                {centre.x - i, centre.y + along, centre.x + i + 1, centre.y + along + 1}, kBarLine);
        else
            painter.FillRect(
                {centre.x + along, centre.y - i, centre.x + along + 1, centre.y + i + 1}, kBarLine);
    }
}

} // namespace

bool ScrollBarControl::CreateNative(Window& parent, const ControlTemplate& entry,
                                    const gdi::Rect& pixels)
{
    m_vertical = entry.style & style::Vertical;
    return CreateChild(parent, pixels, true);
}

int ScrollBarControl::Length() const
{
    const gdi::Size size = ClientSize();
    return m_vertical ? size.height : size.width;
}

// The arrows are square while there is room, and otherwise share the bar equally. A vertical bar
// 16 wide and 20 high gets two arrows of 10 and no trough.
int ScrollBarControl::ArrowLength() const
{
    const gdi::Size size = ClientSize();
    return std::min(m_vertical ? size.width : size.height, Length() / 2);
}

// The thumb is a square of fixed size and says nothing about the size of a page. It shrinks to
// what the arrows leave, down to 0.
int ScrollBarControl::ThumbLength() const
{
    const gdi::Size size = ClientSize();
    return std::min(m_vertical ? size.width : size.height, Length() - 2 * ArrowLength());
}

// Turns a span along the bar into a rectangle over its full thickness, so the rest of the geometry
// is written once for both orientations.
gdi::Rect ScrollBarControl::Stretch(int a, int b) const
{
    const gdi::Size size = ClientSize();
    return m_vertical ? gdi::Rect{0, a, size.width, b} : gdi::Rect{a, 0, b, size.height};
}

gdi::Rect ScrollBarControl::LineUpArrow() const
{
    return Stretch(0, ArrowLength());
}

gdi::Rect ScrollBarControl::LineDownArrow() const
{
    return Stretch(Length() - ArrowLength(), Length());
}

gdi::Rect ScrollBarControl::Thumb() const
{
    const int travel = Length() - 2 * ArrowLength() - ThumbLength();
    // During a drag the thumb is shown at the dragged position, while m_position stays at what the
    // parent last set.
    const int position = m_press == Press::Thumb ? m_trackPosition : m_position;
    // In a bar 100 long and 16 thick the travel is 100 - 32 - 16 = 52. At position 5 of 0 to 10
    // the thumb starts at 16 + 5 * 52 / 10 = 42. An empty range keeps it at the first arrow and
    // avoids a division by zero.
    const int start =
        ArrowLength() + (m_max > m_min ? (position - m_min) * travel / (m_max - m_min) : 0);
    return Stretch(start, start + ThumbLength());
}

ScrollBarControl::Press ScrollBarControl::PressAt(gdi::Point p) const
{
    if (!ClientRect().Contains(p))
        return Press::None;
    if (LineUpArrow().Contains(p))
        return Press::LineUp;
    if (LineDownArrow().Contains(p))
        return Press::LineDown;
    const gdi::Rect thumb = Thumb();
    if (thumb.Contains(p))
        return Press::Thumb;
    // Arrows and thumb are ruled out by now, so the point is in the trough, and the thumb's near
    // edge tells which side of it.
    return Along(p) < Along(thumb.TopLeft()) ? Press::PageUp : Press::PageDown;
}

void ScrollBarControl::OnPaint(Painter& painter)
{
    const gdi::Rect whole = ClientRect();
    painter.FillRect(whole, kBarTrough);
    painter.FrameRect(whole, kBarLine);
    const auto box = [&](const gdi::Rect& r, bool pressed) {
        painter.FillRect(r, pressed ? kBarPressed : kBarFace);
        painter.FrameRect(r, kBarLine);
    };
    box(LineUpArrow(), m_press == Press::LineUp);
    DrawArrow(painter, LineUpArrow(), m_vertical, true);
    box(LineDownArrow(), m_press == Press::LineDown);
    DrawArrow(painter, LineDownArrow(), m_vertical, false);
    const gdi::Rect thumb = Thumb();
    // In a very short bar the thumb has no room for a frame with a face inside, so it is not
    // drawn.
    if (ThumbLength() > 2) {
        box(thumb, false);
        if (HasFocus())
            painter.DrawFocusRect(
                {thumb.left + 2, thumb.top + 2, thumb.right - 2, thumb.bottom - 2});
    }
}

void ScrollBarControl::OnPenDown(gdi::Point p)
{
    m_press = PressAt(p);
    if (m_press == Press::None)
        return;
    m_pen = p;
    CapturePen();
    if (m_press == Press::Thumb) {
        m_grab = Along(p) - Along(Thumb().TopLeft());
        m_trackPosition = m_position;
        return;
    }
    // The first step is taken as the pen comes down; the timer only brings the following ones,
    // after the longer first delay.
    Repeat();
    StartTimer(kRepeatTimer, kFirstRepeatMs);
    Invalidate();
}

void ScrollBarControl::OnPenMove(gdi::Point p)
{
    // Kept for arrow and trough presses too, as Repeat checks on each tick what lies under the
    // pen.
    m_pen = p;
    if (m_press != Press::Thumb)
        return;
    const int travel = Length() - 2 * ArrowLength() - ThumbLength();
    // A thumb without room to move or without a range has no other position to report, and the
    // division below needs a positive travel.
    if (travel <= 0 || m_max <= m_min)
        return;
    const int offset = std::clamp(Along(p) - m_grab - ArrowLength(), 0, travel);
    // Adding half the travel rounds to the nearest position. With a travel of 52 and a range of 0
    // to 10, an offset of 20 gives (200 + 26) / 52 = 4.
    const int position = m_min + (offset * (m_max - m_min) + travel / 2) / travel;
    // Several pixels can map to one position; the parent is told only when the position changes.
    if (position == m_trackPosition)
        return;
    m_trackPosition = position;
    Invalidate();
    Report(ScrollCode::ThumbTrack, position);
}

void ScrollBarControl::OnPenUp(gdi::Point)
{
    const Press press = m_press;
    if (press == Press::None)
        return;
    // Cleared first, so the thumb is drawn at m_position again. It stays where it was dropped only
    // if the parent answers ThumbPosition with SetPosition.
    m_press = Press::None;
    StopTimer(kRepeatTimer);
    ReleasePen();
    Invalidate();
    if (press == Press::Thumb)
        Report(ScrollCode::ThumbPosition, m_trackPosition);
    // Sent last and for each kind of press; after a drag it carries the position the parent has
    // just set.
    Report(ScrollCode::EndScroll, m_position);
}

// The gesture is dropped without a report to the parent, and a dragged thumb goes back to
// m_position.
void ScrollBarControl::OnPenCaptureLost()
{
    m_press = Press::None;
    StopTimer(kRepeatTimer);
    Invalidate();
}

void ScrollBarControl::OnTimer(int id)
{
    if (id != kRepeatTimer)
        return;
    Repeat();
    // Setting the timer again replaces the first delay with the shorter pace. It runs on while the
    // pen is off the arrow, so the steps resume when the pen comes back.
    StartTimer(kRepeatTimer, kRepeatMs);
}

void ScrollBarControl::Repeat()
{
    // A held trough pages on until the thumb reaches the pen; a held arrow while the pen is on it.
    const Press under = PressAt(m_pen);
    // The parent may have moved the thumb since the last tick. Once the thumb lies under the pen,
    // or has passed it, PressAt gives another part than the one pressed and the paging stops.
    if (under != m_press)
        return;
    switch (m_press) {
    case Press::LineUp:
        Report(ScrollCode::LineUp, m_position);
        break;
    case Press::LineDown:
        Report(ScrollCode::LineDown, m_position);
        break;
    case Press::PageUp:
        Report(ScrollCode::PageUp, m_position);
        break;
    case Press::PageDown:
        Report(ScrollCode::PageDown, m_position);
        break;
    case Press::None:
    case Press::Thumb:
        break;
    }
}

void ScrollBarControl::OnFocusChange(bool gained)
{
    // The focus frame on the thumb appears or disappears with this repainting.
    Invalidate();
    Control::OnFocusChange(gained);
}

// The bar does not move its own position. It reports the wish and the parent answers with
// SetPosition; a parent that ignores the report leaves the bar where it is.
void ScrollBarControl::Report(ScrollCode code, int position)
{
    if (Window* parent = Parent())
        parent->OnScroll(code, position, *this);
}

bool ScrollBarControl::OnKeyDown(Key key, int)
{
    // Up and Left mean the same in either orientation, as do Down and Right. Keys not listed
    // return false, which leaves them unhandled.
    switch (key) {
    case Key::Up:
    case Key::Left:
        Report(ScrollCode::LineUp, m_position);
        return true;
    case Key::Down:
    case Key::Right:
        Report(ScrollCode::LineDown, m_position);
        return true;
    case Key::PageUp:
        Report(ScrollCode::PageUp, m_position);
        return true;
    case Key::PageDown:
        Report(ScrollCode::PageDown, m_position);
        return true;
    default:
        return false;
    }
}

void ScrollBarControl::SetRange(int minimum, int maximum)
{
    m_min = minimum;
    // A maximum below the minimum is raised to it, giving an empty range; the clamp in SetPosition
    // needs its bounds in order.
    m_max = std::max(minimum, maximum);
    // Brings a position that the new range excludes back inside, and repaints.
    SetPosition(m_position);
}

void ScrollBarControl::SetPosition(int position)
{
    // Does not report to the parent, so the parent can call it from OnScroll without starting
    // another round.
    m_position = std::clamp(position, m_min, m_max);
    Invalidate();
}

bool TrackBar::CreateNative(Window& parent, const ControlTemplate& entry, const gdi::Rect& pixels)
{
    long orientation = entry.style & style::Vertical ? wxSL_VERTICAL : wxSL_HORIZONTAL;
    auto* native = new wxSlider(Host(parent), wxID_ANY, 0, 0, 100, ToWx(pixels.TopLeft()),
                                ToWx(pixels.GetSize()), orientation);
    // The toolkit draws no slider in less than its natural thickness; the row keeps its centre.
    if (orientation == wxSL_HORIZONTAL) {
        const int height = std::max(pixels.GetSize().height, native->GetBestSize().y);
        // The extra height is split above and below, as for a check box: a row 12 high at top 50
        // with a natural height of 20 moves up to 46.
        native->SetSize(pixels.left, pixels.top - (height - pixels.GetSize().height) / 2,
                        pixels.GetSize().width, height);
    }
    Attach(native, false);
    Sink().On(*native, wxEVT_SLIDER, [this](wxEvent&) { Notify(Notification::ValueChanged); });
    return true;
}

void TrackBar::SetRange(int minimum, int maximum)
{
    // The upper bound is never passed on below the lower one.
    if (auto* native = NativeAs<wxSlider>(*this))
        native->SetRange(minimum, std::max(minimum, maximum));
}

void TrackBar::SetPosition(int position)
{
    // Clamped to the range in force, so the range has to be set first: with the initial 0 to 100,
    // a position of 150 becomes 100 and stays so when the range grows later.
    if (auto* native = NativeAs<wxSlider>(*this))
        native->SetValue(std::clamp(position, native->GetMin(), native->GetMax()));
}

int TrackBar::Position() const
{
    auto* native = NativeAs<wxSlider>(*this);
    return native ? native->GetValue() : 0;
}

// ---- pickers ----

bool DatePicker::CreateNative(Window& parent, const ControlTemplate&, const gdi::Rect& pixels)
{
    auto* native =
        new wxDatePickerCtrl(Host(parent), wxID_ANY, wxDateTime::Today(), ToWx(pixels.TopLeft()),
                             ToWx(pixels.GetSize()), wxDP_DROPDOWN | wxDP_SHOWCENTURY);
    Attach(native, false);
    Sink().On(*native, wxEVT_DATE_CHANGED,
              [this](wxEvent&) { Notify(Notification::ValueChanged); });
    return true;
}

std::string DatePicker::GetText() const
{
    const wxWindow* native = Native();
    if (!native)
        return {};
    // The toolkit's picker is made of parts, and the date as the user sees it is in its combo
    // child. Without such a child the text is empty.
    for (const wxWindow* child : native->GetChildren())
        if (const auto* field = dynamic_cast<const wxComboCtrl*>(child))
            return field->GetValue().utf8_string();
    return {};
}

device::LocalTime DatePicker::Date() const
{
    auto* native = NativeAs<wxDatePickerCtrl>(*this);
    if (!native)
        return {};
    wxDateTime value = native->GetValue();
    // The toolkit counts months from 0 and the device from 1, so January comes back as 0 + 1;
    // SetDate takes the one off again.
    return {value.GetYear(), static_cast<int>(value.GetMonth()) + 1, value.GetDay()};
}

bool DatePicker::SetDate(const device::LocalTime& date)
{
    auto* native = NativeAs<wxDatePickerCtrl>(*this);
    // Checked before the toolkit's date is built, so an impossible date such as 31 February
    // returns false and leaves the picker as it was. The time of day in the argument plays no
    // part.
    if (!native || !device::IsValidLocalTime({date.year, date.month, date.day}))
        return false;
    native->SetValue(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(date.day),
                                static_cast<wxDateTime::Month>(date.month - 1), date.year));
    return true;
}

bool TimePicker::CreateNative(Window& parent, const ControlTemplate&, const gdi::Rect& pixels)
{
    return CreateChild(parent, pixels, true);
}

bool TimePicker::SetTime(const device::LocalTime& time)
{
    if (!device::IsValidLocalTime({1970, 1, 1, time.hour, time.minute, time.second}))
        return false;
    // The date is fixed at one valid day, so the check above judges the time alone and Change,
    // which compares whole values, sees only differences in the time of day.
    m_time = {1970, 1, 1, time.hour, time.minute, time.second};
    // A digit typed before the time was replaced must not combine with the next one.
    m_typed = -1;
    Invalidate();
    return true;
}

void TimePicker::SetFormat(const std::string& format)
{
    m_format = format;
    Invalidate();
}

// Splits the format into literal text and two-digit fields. At 9:05 the format HH:mm yields an
// empty literal, 09, a colon and 05. Measuring, painting and GetText all build on these pieces.
std::vector<TimePicker::Piece> TimePicker::Pieces() const
{
    const std::pair<const char*, int> fields[] = {
        {"HH", m_time.hour}, {"mm", m_time.minute}, {"ss", m_time.second}};
    std::vector<Piece> pieces(1);
    for (std::size_t i = 0; i < m_format.size();) {
        int found = -1;
        for (int f = 0; f < 3; ++f)
            if (m_format.compare(i, 2, fields[f].first) == 0)
                found = f;
        if (found < 0) {
            if (pieces.back().field >= 0)
                pieces.emplace_back();
            // Whatever is not a field is copied byte by byte, so a lone H stays a letter and
            // characters of several bytes arrive whole. Neighbouring literals gather in one piece.
            pieces.back().text += m_format[i++];
            continue;
        }
        const int value = fields[found].second;
        pieces.push_back(
            {std::string{static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)},
             found});
        // A field is two letters long in the format, just as its value is two digits long in the
        // text.
        i += 2;
    }
    return pieces;
}

std::string TimePicker::GetText() const
{
    std::string text;
    for (const Piece& piece : Pieces())
        text += piece.text;
    return text;
}

gdi::Rect TimePicker::UpArrowRect() const
{
    const gdi::Rect client = ClientRect();
    // A sixth of the width, but at least 8 pixels. In a picker 90 by 20 the arrows take 15 pixels
    // at the right, each 10 high; with an odd height the lower one gets the extra pixel.
    const int width = std::max(8, static_cast<int>(client.Width() / 6));
    return {client.right - width, client.top, client.right,
            client.top + static_cast<int>(client.Height() / 2)};
}

gdi::Rect TimePicker::DownArrowRect() const
{
    const gdi::Rect up = UpArrowRect();
    return {up.left, up.bottom, up.right, ClientRect().bottom};
}

gdi::Rect TimePicker::TextArea() const
{
    const gdi::Rect client = ClientRect();
    return {client.left, client.top, UpArrowRect().left, client.bottom};
}

namespace {

// Measures without a Painter, since the fields must also be located when the pen comes down.
int MeasureText(const std::string& text, int fontHeight)
{
    wxBitmap scratch(1, 1);
    wxMemoryDC dc(scratch);
    dc.SetFont(detail::DeviceFont(fontHeight));
    return dc.GetTextExtent(wxString::FromUTF8(text)).x;
}

} // namespace

gdi::Rect TimePicker::FieldRect(Field field) const
{
    // The text is centred in its area, so the fields stay in sight when the padding does not.
    const gdi::Rect area = TextArea();
    // A text wider than the area gives a start left of it, so the overhang is shared by both ends.
    const int left = area.left + (area.Width() - MeasureText(GetText(), FontHeight())) / 2;
    std::string before;
    for (const Piece& piece : Pieces()) {
        if (piece.field == field) {
            // Both edges are measured from the start of the text, so each takes in the whole run
            // before it rather than a sum of separately rounded widths.
            const int x = left + MeasureText(before, FontHeight());
            return {x, area.top, left + MeasureText(before + piece.text, FontHeight()),
                    area.bottom};
        }
        before += piece.text;
    }
    // The format may lack the field, as HH:mm lacks seconds. The empty rectangle then matches no
    // tap in OnPenDown.
    return {};
}

void TimePicker::OnPaint(Painter& painter)
{
    const gdi::Rect client = ClientRect();
    painter.FillRect(client, gdi::Colour{255, 255, 255});
    painter.FrameRect(client, gdi::Colour{0, 0, 0});
    const gdi::Rect area = TextArea();
    const gdi::Colour black{0, 0, 0};
    const gdi::Colour white{255, 255, 255};
    // Painted before the text, whose chosen field is then drawn in white over it.
    if (HasFocus())
        painter.FillRect(FieldRect(m_field), gdi::Colour{0, 0, 128});
    int x = area.left + (area.Width() - painter.TextWidth(GetText(), FontHeight())) / 2;
    for (const Piece& piece : Pieces()) {
        const int width = painter.TextWidth(piece.text, FontHeight());
        const bool chosen = HasFocus() && piece.field == m_field;
        painter.DrawText(piece.text, {x, area.top, x + width, area.bottom}, TextAlign::Left,
                         chosen ? white : black, FontHeight());
        x += width;
    }
    // The arrows: a framed box each with a triangle pointing up or down.
    for (const bool up : {true, false}) {
        const gdi::Rect box = up ? UpArrowRect() : DownArrowRect();
        painter.FillRect(box, gdi::Colour{224, 224, 224});
        painter.FrameRect(box, black);
        const int half = std::max(2, static_cast<int>(std::min(box.Width(), box.Height()) / 4));
        const int cx = (box.left + box.right) / 2;
        const int top = (box.top + box.bottom) / 2 - half / 2;
        for (int row = 0; row < half; ++row) {
            // The upward triangle widens from its tip and the downward one narrows towards it.
            // With a half of 3 the reaches are 0, 1, 2 for up and 2, 1, 0 for down, which makes
            // rows 1, 3 and 5 pixels wide or the reverse.
            const int reach = up ? row : half - 1 - row;
            painter.FillRect({cx - reach, top + row, cx + reach + 1, top + row + 1}, black);
        }
    }
}

void TimePicker::OnPenDown(gdi::Point p)
{
    SetFocus();
    if (UpArrowRect().Contains(p))
        Step(1);
    else if (DownArrowRect().Contains(p))
        Step(-1);
    else
        for (Field field : {Hours, Minutes, Seconds})
            if (const gdi::Rect r = FieldRect(field); p.x >= r.left && p.x < r.right) {
                // Only the horizontal position counts, so a tap above or below the digits picks
                // the field too. A tap between fields leaves the choice as it is.
                m_field = field;
                m_typed = -1;
            }
    Invalidate();
}

bool TimePicker::OnKeyDown(Key key, int code)
{
    if (key == Key::Up || code == '+' || code == WXK_NUMPAD_ADD)
        Step(1);
    else if (key == Key::Down || code == '-' || code == WXK_NUMPAD_SUBTRACT)
        Step(-1);
    else if (key == Key::Left || key == Key::Right) {
        // Adding 2 modulo 3 goes one field back without a negative number: from hours, 0 + 2 gives
        // seconds, and Right from seconds gives (2 + 1) % 3, hours again.
        m_field = static_cast<Field>((m_field + (key == Key::Right ? 1 : 2)) % 3);
        m_typed = -1;
    } else if ((code >= '0' && code <= '9') || (code >= WXK_NUMPAD0 && code <= WXK_NUMPAD9)) {
        const int digit = code >= WXK_NUMPAD0 ? code - WXK_NUMPAD0 : code - '0';
        const int limit = m_field == Hours ? 24 : 60;
        // A second digit joins the first if the result is in range. For hours, 1 then 5 gives 15,
        // while 2 then 5 would be 25, so the 5 stands alone.
        const int value =
            m_typed >= 0 && m_typed * 10 + digit < limit ? m_typed * 10 + digit : digit;
        device::LocalTime time = m_time;
        (m_field == Hours ? time.hour : m_field == Minutes ? time.minute : time.second) = value;
        Change(time);
        // The first digit is applied at once and also remembered. The second closes the entry
        // whether or not it was joined, so a third starts anew.
        m_typed = m_typed >= 0 ? -1 : digit;
        return true;
    } else
        return false;
    Invalidate();
    return true;
}

void TimePicker::Step(int by)
{
    device::LocalTime time = m_time;
    int& value = m_field == Hours ? time.hour : m_field == Minutes ? time.minute : time.second;
    const int limit = m_field == Hours ? 24 : 60;
    // Adding the limit keeps the remainder from going negative: 0 - 1 + 24 gives 23. Fields wrap
    // on their own, so minutes going from 59 to 0 leave the hour alone.
    value = (value + by + limit) % limit;
    m_typed = -1;
    Change(time);
}

// Steps and typed digits pass through here, so the parent hears only of real changes. SetTime
// bypasses it and notifies nobody.
void TimePicker::Change(device::LocalTime time)
{
    if (time == m_time)
        return;
    m_time = time;
    Invalidate();
    Notify(Notification::ValueChanged);
}

namespace {

// Searches the whole tree below the window, because the combo of a date picker is a child of the
// picker and not of the dialog.
bool HasOpenPopup(const wxWindow& window)
{
    if (const auto* combo = dynamic_cast<const wxComboCtrl*>(&window);
        combo && combo->IsPopupShown())
        return true;
    for (const wxWindow* child : window.GetChildren())
        if (HasOpenPopup(*child))
            return true;
    return false;
}

} // namespace

bool HasOpenDropDown(const Window& parent)
{
    const wxWindow* native = detail::Access::ChildParent(parent);
    // A parent without a native window counts as having nothing open.
    return native && HasOpenPopup(*native);
}

// ---- sets of controls ----

std::unique_ptr<Control> MakeControl(const ControlTemplate& entry)
{
    switch (entry.kind) {
    case ControlKind::Static:
        return std::make_unique<StaticText>();
    case ControlKind::Edit:
        return std::make_unique<EditBox>();
    case ControlKind::Button:
        // One template kind stands for two classes; the owner-draw style decides between them.
        if (entry.style & style::OwnerDraw)
            return std::make_unique<OwnerDrawnButton>();
        return std::make_unique<PushButton>();
    case ControlKind::CheckBox:
        return std::make_unique<CheckBox>();
    case ControlKind::DropDownList:
        return std::make_unique<DropDownList>();
    case ControlKind::ListBox:
        return std::make_unique<ListBox>();
    case ControlKind::ScrollBar:
        return std::make_unique<ScrollBarControl>();
    case ControlKind::TrackBar:
        return std::make_unique<TrackBar>();
    case ControlKind::DatePicker:
        return std::make_unique<DatePicker>();
    case ControlKind::TimePicker:
        return std::make_unique<TimePicker>();
    }
    // Reached only by a kind outside the list above; CreateAll takes the null as a failure.
    return nullptr;
}

// Has to come before CreateAll to have any effect on it. A second binding of the same id replaces
// and destroys the first.
void ControlSet::Bind(int id, std::unique_ptr<Control> control)
{
    m_bound[id] = std::move(control);
}

bool ControlSet::CreateAll(Window& parent, const DialogTemplate& dialog,
                           const DialogBaseUnits& base, int fontHeight)
{
    for (const ControlTemplate& entry : dialog.controls) {
        std::unique_ptr<Control> control;
        if (auto it = m_bound.find(entry.id); it != m_bound.end()) {
            control = std::move(it->second);
            // The binding is used up, so a further template entry with the same id gets a standard
            // control.
            m_bound.erase(it);
        } else {
            control = MakeControl(entry);
        }
        // The first failure ends the run. Controls made before it stay in the set, while the one
        // that failed is destroyed here.
        if (!control ||
            !control->Create(parent, entry, DialogUnitsToPixels(entry.units, base), fontHeight))
            return false;
        // Added only once created. Until then a bound control is in neither collection, so a
        // parent that looks it up while it is being created does not find it.
        m_controls.push_back(std::move(control));
    }
    return true;
}

// Created controls come first, in template order, and then those still bound, so a control can be
// reached before its dialog exists. The set keeps ownership of what it returns.
Control* ControlSet::Find(int id) const
{
    for (const auto& control : m_controls)
        if (control->Id() == id)
            return control.get();
    auto it = m_bound.find(id);
    return it == m_bound.end() ? nullptr : it->second.get();
}

DialogBaseUnits MeasureDialogFont(const DialogTemplate& dialog, int& fontHeight)
{
    // The caller gets the font height through the reference; the same height must be passed to
    // CreateAll, or the controls' font would not match the units they are laid out in.
    fontHeight = detail::PointsToPixels(dialog.fontPoints, CurrentScreenProfile().dpi);
    wxBitmap scratch(1, 1);
    wxMemoryDC dc(scratch);
    dc.SetFont(detail::DeviceFont(fontHeight));
    // The width of all 52 letters and the character height go into the base units, from which the
    // template's rectangles are turned into pixels.
    wxSize alphabet = dc.GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return BaseUnitsFromMetrics(alphabet.x, dc.GetCharHeight());
}

TemplateControls::TemplateControls(int templateId)
{
    // Keeps a copy of the template. An unknown id leaves it unset, which MakeControls later turns
    // into false.
    if (const DialogTemplate* found = Resources::FindDialog(templateId))
        m_template = *found;
}

bool TemplateControls::MakeControls(Window& parent)
{
    if (!m_template)
        return false;
    // Fills m_fontHeight as well, so it has to run before the next line reads it.
    m_base = MeasureDialogFont(*m_template, m_fontHeight);
    return m_controls.CreateAll(parent, *m_template, m_base, m_fontHeight);
}

} // namespace ui
