// The standard controls of dialogs and form views, made from template entries: static text, edit,
// push button (also owner-drawn), check box, drop-down list and list box with item data, scroll bar,
// track bar, date and time pickers. Each tells its parent what happened (OnNotify, OnScroll);
// a click on a button reaches the parent as the command of the button's id.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Window.h"
#include "platform/device/DateTimeText.h"

namespace ui {

namespace detail {
class EventSink;
}

class Control : public Window {
public:
    Control();
    ~Control() override;

    int Id() const { return m_id; }
    // Makes the control inside parent's client area at pixels, in the dialog font (fontHeight pixels).
    bool Create(Window& parent, const ControlTemplate& entry, const gdi::Rect& pixels,
                int fontHeight);
    virtual std::string GetText() const;
    virtual void SetText(const std::string& text);
    void OnFocusChange(bool gained) override;
    int FontHeight() const { return m_fontHeight; }
    // The text is shown in the narrower face of the family: the device's face is too wide for it.
    bool IsCondensed() const { return m_condensed; }

protected:
    // Makes the toolkit control (or a canvas through CreateChild) for the entry; false on failure.
    virtual bool CreateNative(Window& parent, const ControlTemplate& entry,
                              const gdi::Rect& pixels) = 0;
    void Notify(Notification what);
    Window* Parent() const { return m_parent; }
    detail::EventSink& Sink();
    void SetCondensed(bool condensed) { m_condensed = condensed; }
    // The toolkit control shows its text in the narrower face when the device's face does not fit.
    void FitText();

private:
    int m_id = 0;
    int m_fontHeight = 0;
    bool m_condensed = false;
    bool m_fitsText = false;
    Window* m_parent = nullptr;
    std::unique_ptr<detail::EventSink> m_sink;
};

// Text drawn by the layer itself, so that it can be tapped (style::Notify) and drawn differently by a
// derived class.
class StaticText : public Control {
public:
    std::string GetText() const override { return m_text; }
    void SetText(const std::string& text) override;
    void SetTextColour(gdi::Colour colour);
    gdi::Colour TextColour() const { return m_colour; }
    TextAlign Alignment() const { return m_align; }
    void OnPaint(Painter& painter) override;
    void OnPenUp(gdi::Point p) override;

protected:
    bool CreateNative(Window& parent, const ControlTemplate& entry,
                      const gdi::Rect& pixels) override;

private:
    std::string m_text;
    gdi::Colour m_colour{0, 0, 0};
    TextAlign m_align = TextAlign::Left;
    bool m_notify = false;
};

class EditBox : public Control {
public:
    std::string GetText() const override;
    void SetText(const std::string& text) override; // no TextChanged for this
    // Character positions; to -1 means the end.
    void SetSelection(long from, long to);
    void ReplaceSelection(const std::string& text);
    bool IsMultiline() const { return m_multiline; }

protected:
    bool CreateNative(Window& parent, const ControlTemplate& entry,
                      const gdi::Rect& pixels) override;

private:
    bool m_multiline = false;
};

class PushButton : public Control {
protected:
    bool CreateNative(Window& parent, const ControlTemplate& entry,
                      const gdi::Rect& pixels) override;
};

struct ButtonState {
    gdi::Rect rect;
    bool pressed = false;
    bool focused = false;
    bool enabled = true;
};

// A button whose face the derived class draws; the base draws a framed caption.
class OwnerDrawnButton : public Control {
public:
    std::string GetText() const override { return m_text; }
    void SetText(const std::string& text) override;
    virtual void DrawItem(Painter& painter, const ButtonState& state);
    void OnPaint(Painter& painter) override;
    void OnPenDown(gdi::Point p) override;
    void OnPenUp(gdi::Point p) override;
    void OnPenCaptureLost() override;

protected:
    bool CreateNative(Window& parent, const ControlTemplate& entry,
                      const gdi::Rect& pixels) override;

private:
    std::string m_text;
    bool m_pressed = false;
};

class CheckBox : public Control {
public:
    bool IsChecked() const;
    void SetChecked(bool checked);

protected:
    bool CreateNative(Window& parent, const ControlTemplate& entry,
                      const gdi::Rect& pixels) override;
};

// A list of text items, each with an integer of the caller's (its item data).
class ItemList : public Control {
public:
    int AddItem(const std::string& text);
    int Count() const;
    std::string ItemText(int index) const;
    bool SetItemData(int index, std::int64_t data);
    std::int64_t ItemData(int index) const; // 0 for no such item
    // The first item whose data is `data`, or -1.
    int FindItemData(std::int64_t data) const;
    int Selection() const;        // -1 for none
    void SetSelection(int index); // -1 clears it
    void Clear();

protected:
    std::vector<std::int64_t> m_data;
};

class DropDownList : public ItemList {
public:
    // The open list and one of its items on the screen; none while the list is closed.
    std::optional<gdi::Rect> OpenListRect() const;
    std::optional<gdi::Rect> OpenItemRect(int index) const;

protected:
    bool CreateNative(Window& parent, const ControlTemplate& entry,
                      const gdi::Rect& pixels) override;

private:
    // The selection when the list opened: choosing it again is no change. -2 while closed.
    int m_openedOn = -2;
};

// A tap on a row chooses it and tells the parent, also when it was chosen already; when the
// parent replaces the items on that news, the new ones stand unchosen and the pen coming up
// chooses nothing among them.
class ListBox : public ItemList {
protected:
    bool CreateNative(Window& parent, const ControlTemplate& entry,
                      const gdi::Rect& pixels) override;

public:
    // The first row in sight.
    int TopRow() const;

private:
    void ChooseAt(gdi::Point p);
    bool m_inKey = false;
};

// The device's scroll bar, drawn by the layer: an arrow box at each end, the trough between them
// and a square thumb in it, always solid. The arrows step a line, a tap in the trough pages
// towards the tap (both repeat while the pen stays down), the thumb follows the pen; while focused,
// the arrow keys step a line and Page Up and Page Down page. Every press is only reported
// (OnScroll of the parent), and the thumb moves when the parent sets the position.
class ScrollBarControl : public Control {
public:
    void SetRange(int minimum, int maximum);
    int Minimum() const { return m_min; }
    int Maximum() const { return m_max; }
    // Kept within the range.
    void SetPosition(int position);
    int Position() const { return m_position; }
    bool OnKeyDown(Key key, int code) override;
    void OnPaint(Painter& painter) override;
    void OnPenDown(gdi::Point p) override;
    void OnPenMove(gdi::Point p) override;
    void OnPenUp(gdi::Point p) override;
    void OnPenCaptureLost() override;
    void OnTimer(int id) override;
    void OnFocusChange(bool gained) override;

    // Where the parts lie now, in client coordinates.
    gdi::Rect LineUpArrow() const;
    gdi::Rect LineDownArrow() const;
    gdi::Rect Thumb() const;

protected:
    bool CreateNative(Window& parent, const ControlTemplate& entry,
                      const gdi::Rect& pixels) override;

private:
    enum class Press { None, LineUp, LineDown, PageUp, PageDown, Thumb };
    Press PressAt(gdi::Point p) const;
    // Lengths along the bar: its whole length, the arrows' and the thumb's.
    int Length() const;
    int ArrowLength() const;
    int ThumbLength() const;
    int Along(gdi::Point p) const { return m_vertical ? p.y : p.x; }
    // The stretch from a to b along the bar, across all of it.
    gdi::Rect Stretch(int a, int b) const;
    void Repeat();
    void Report(ScrollCode code, int position);
    bool m_vertical = true;
    int m_min = 0;
    int m_max = 0;
    int m_position = 0;
    Press m_press = Press::None;
    gdi::Point m_pen;
    int m_grab = 0;          // where along the thumb the pen took it
    int m_trackPosition = 0; // the position the dragged thumb stands for
};

class TrackBar : public Control {
public:
    void SetRange(int minimum, int maximum);
    void SetPosition(int position);
    int Position() const;

protected:
    bool CreateNative(Window& parent, const ControlTemplate& entry,
                      const gdi::Rect& pixels) override;
};

// The pickers show the device's local times: the date picker its day, the time picker its time of
// day; the fields a picker does not show keep LocalTime's defaults and are ignored when set.
class DatePicker : public Control {
public:
    // The date as the picker shows it, with the year's four digits.
    std::string GetText() const override;
    // The day picked, at 00:00:00.
    device::LocalTime Date() const;
    // False for a day that does not exist.
    bool SetDate(const device::LocalTime& date);

protected:
    bool CreateNative(Window& parent, const ControlTemplate& entry,
                      const gdi::Rect& pixels) override;
};

// The device's time field: the hours, minutes and seconds side by side with up and down arrows
// beside them. A tap chooses a field; the arrows, the up and down keys and "+" and "-" step it,
// digits type it, and the left and right keys move between the fields.
class TimePicker : public Control {
public:
    enum Field { Hours, Minutes, Seconds };

    // The time of day picked, on 1 January 1970.
    device::LocalTime Time() const { return m_time; }
    // False for a time of day outside 00:00:00 to 23:59:59.
    bool SetTime(const device::LocalTime& time);
    // The text around the fields: "HH", "mm" and "ss" stand for them, the rest is shown as it is.
    void SetFormat(const std::string& format);
    std::string GetText() const override;
    // Where a field and the arrows are drawn, in client coordinates.
    gdi::Rect FieldRect(Field field) const;
    gdi::Rect UpArrowRect() const;
    gdi::Rect DownArrowRect() const;

    void OnPaint(Painter& painter) override;
    void OnPenDown(gdi::Point p) override;
    bool OnKeyDown(Key key, int code) override;

protected:
    bool CreateNative(Window& parent, const ControlTemplate& entry,
                      const gdi::Rect& pixels) override;

private:
    struct Piece {
        std::string text;
        int field = -1; // -1: text between the fields
    };
    std::vector<Piece> Pieces() const;
    gdi::Rect TextArea() const;
    void Step(int by);
    void Change(device::LocalTime time);

    device::LocalTime m_time;
    std::string m_format = "HH:mm:ss";
    Field m_field = Hours;
    int m_typed = -1; // the first digit typed into the field, until the second comes
};

// A calendar or drop list of one of parent's controls is open; the keys belong to it.
bool HasOpenDropDown(const Window& parent);

// The standard control for a template entry.
std::unique_ptr<Control> MakeControl(const ControlTemplate& entry);

// The controls of one dialog or form, made from its template. An id bound beforehand is made with
// the object given (a derived control class); the rest get the standard control of their kind.
class ControlSet {
public:
    void Bind(int id, std::unique_ptr<Control> control);
    bool CreateAll(Window& parent, const DialogTemplate& dialog, const DialogBaseUnits& base,
                   int fontHeight);
    Control* Find(int id) const;
    template <typename T>
    T* Get(int id) const
    {
        return dynamic_cast<T*>(Find(id));
    }

private:
    std::map<int, std::unique_ptr<Control>> m_bound;
    std::vector<std::unique_ptr<Control>> m_controls;
};

// The dialog font's base units and its size in pixels at the device's resolution.
DialogBaseUnits MeasureDialogFont(const DialogTemplate& dialog, int& fontHeight);

// What a dialog or form view has from its template: the template, its controls, and the font that
// places them.
class TemplateControls {
public:
    // Before the window is made: make control id with this object (a derived control class).
    void BindControl(int id, std::unique_ptr<Control> control)
    {
        m_controls.Bind(id, std::move(control));
    }
    Control* GetControl(int id) const { return m_controls.Find(id); }
    template <typename T>
    T* GetControlAs(int id) const
    {
        return m_controls.Get<T>(id);
    }
    // Dialog units to pixels in the template's font.
    gdi::Rect MapDialogRect(const gdi::Rect& units) const
    {
        return DialogUnitsToPixels(units, m_base);
    }
    int FontHeight() const { return m_fontHeight; }

protected:
    TemplateControls() = default;
    // The template registered under templateId, if any.
    explicit TemplateControls(int templateId);
    explicit TemplateControls(DialogTemplate layout) : m_template(std::move(layout)) {}
    const std::optional<DialogTemplate>& Template() const { return m_template; }
    // Measures the font and makes every control in parent; false when there is no template or a
    // control cannot be made.
    bool MakeControls(Window& parent);

private:
    std::optional<DialogTemplate> m_template;
    ControlSet m_controls;
    DialogBaseUnits m_base;
    int m_fontHeight = 0;
};

} // namespace ui
