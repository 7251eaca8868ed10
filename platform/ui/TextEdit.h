// A multi-line edit drawn by the layer itself in one gdi font: its lines are that font's line
// breaker at the edit's width, drawn by that font, so text the program later draws with the same
// font at the same width lands on exactly the pixels the user saw. Enter makes a CR LF line
// break; the text is UTF-16 as the device keeps it, and the caret never stops inside a CR LF
// pair or a surrogate pair. The edit never scrolls: a key, a wrap or an insertion that would need
// a line below its bottom edge is refused, so every line it holds is seen whole.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/Colour.h"
#include "platform/gdi/Geometry.h"
#include "platform/ui/Window.h"
#include "platform/gdi/Font.h"

namespace ui {

namespace detail {
class EventSink;
}

class TextEdit : public Window {
public:
    TextEdit();
    ~TextEdit() override;

    // Makes the edit in parent's client area at rect; the font is observed and must outlive the
    // window. False when parent has no window.
    bool Create(Window& parent, const gdi::Rect& rect, const gdi::Font& font, bool visible);

    // Without a window: the edit gathers text laid out at that size (the program writes text through
    // an edit it never shows).
    void UseFont(const gdi::Font& font, gdi::Size size);
    // The font an edit has unless told otherwise, at the screen's resolution.
    static gdi::FontRequest DefaultFont();

    // The keyboard focus, now and again once the event being handled is done: a tap that opened the
    // edit would otherwise hand the focus to the window tapped.
    void TakeFocus();

    // The text colour and the colour behind it.
    void SetColours(gdi::Colour text, gdi::Colour background);

    const std::u16string& Text() const { return m_text; }
    // The whole text, as it is even where it reaches below the bottom edge; the caret goes to its
    // start.
    void SetText(std::u16string_view text);
    // The selection (from, to in code units; to may be before from) is replaced and the caret
    // follows the inserted text. False, and nothing changes, when the text would then need more
    // lines than fit whole in the edit (and more than it needs now).
    bool ReplaceSelection(std::u16string_view text);
    void SetSelection(size_t from, size_t to);
    size_t SelectionStart() const;
    size_t SelectionEnd() const;
    size_t Caret() const { return m_caret; }

    // The lines as the edit shows them.
    std::vector<gdi::TextLine> Lines() const;
    // The character position nearest a point relative to the edit's top-left corner.
    size_t CharacterFromPoint(gdi::Point p) const;
    // The caret at the character nearest the point, with an empty selection there.
    void SetCaretAtPoint(gdi::Point p);
    // Where the caret is drawn for a position: its top-left corner.
    gdi::Point PointOfCharacter(size_t position) const;

    void OnPaint(Painter& painter) override;
    void OnPenDown(gdi::Point p) override;
    bool OnKeyDown(Key key, int code) override;
    void OnFocusChange(bool gained) override;

private:
    void OnCharacter(char32_t c);
    size_t Before(size_t position) const;
    size_t After(size_t position) const;
    void MoveCaret(size_t to);
    // The selection deleted, or when there is none the characters between the caret and other.
    void DeleteSelectionOrTo(size_t other);
    void Changed();
    int Width() const;
    int Height() const;
    // The lines text takes at the edit's width; none for an empty text.
    size_t LinesNeeded(std::u16string_view text) const;

    std::unique_ptr<detail::EventSink> m_sink;
    const gdi::Font* m_font = nullptr;
    gdi::Size m_size;
    std::u16string m_text;
    size_t m_caret = 0;
    size_t m_anchor = 0;
    gdi::Colour m_textColour{0, 0, 0};
    gdi::Colour m_background{255, 255, 255};
};

} // namespace ui
