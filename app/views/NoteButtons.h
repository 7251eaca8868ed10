// The owner-drawn buttons of the summary views that stand each for one note by its number. They
// only paint: what a tap does belongs to the view that owns them. Every paint reads its note
// afresh; the thumbnail button keeps the reduced drawing as a cache in the note itself.
#pragma once

#include "platform/ui/Controls.h"

#include <cstdint>
#include <span>
#include <string>

class CJextoDoc;
class Note;

class CNoteButton : public ui::OwnerDrawnButton {
public:
    void SetNoteIndex(int n) { m_nNoteIndex = n; }
    int GetNoteIndex() const { return m_nNoteIndex; }
    // Shows the button and paints it anew.
    void ShowAndRedraw();

protected:
    int m_nNoteIndex = 0;
};

// The waste bin of a list row.
class CDeleteButton : public CNoteButton {
public:
    void DrawItem(ui::Painter& painter, const ui::ButtonState& state) override;
};

// An icon at the left scaled to the screen, then the caption on one line, cut with " ..." when it
// does not fit. The caption is made by the derived class from the note when its view refills.
class CBitmapAndTextButton : public CNoteButton {
public:
    void SetCaption(std::u16string text) { m_strCaption = std::move(text); }
    const std::u16string& GetCaption() const { return m_strCaption; }
    int GetBitmapId() const { return m_nBitmapId; }
    void DrawItem(ui::Painter& painter, const ui::ButtonState& state) override;

    // Reads note m_nNoteIndex, makes the caption from it, then shows and repaints the button.
    void UpdateCaption();
    // The same from the note already read for the row (null: it could not be read).
    void UpdateCaption(Note* note);

protected:
    // The document of the view that owns the button gives the notes.
    // REQUIRES: doc outlives the button.
    explicit CBitmapAndTextButton(CJextoDoc& doc) : m_doc(doc) {}
    // The caption (and icon) for the note, or for none.
    virtual void MakeCaption(Note* note) = 0;

    int m_nBitmapId = 0;
    std::u16string m_strCaption;

private:
    CJextoDoc& m_doc;
};

// The note's due time: the time alone today, else the date and the time.
class CAlarmButton : public CBitmapAndTextButton {
public:
    explicit CAlarmButton(CJextoDoc& doc);

protected:
    void MakeCaption(Note* note) override;
};

// The note's body text on one line.
class CTextButton : public CBitmapAndTextButton {
public:
    explicit CTextButton(CJextoDoc& doc);

protected:
    void MakeCaption(Note* note) override;
};

// The note's title, "Untitled" without one.
class CTitleButton : public CBitmapAndTextButton {
public:
    explicit CTitleButton(CJextoDoc& doc);

protected:
    void MakeCaption(Note* note) override;
};

class CThumbnailButton : public CNoteButton {
public:
    // The document of the view that owns the button gives the notes.
    // REQUIRES: doc outlives the button.
    explicit CThumbnailButton(CJextoDoc& doc) : m_doc(doc) {}
    void Refresh() { ShowAndRedraw(); }
    void DrawItem(ui::Painter& painter, const ui::ButtonState& state) override;
    // Stores the thumbnails that notes first .. first + count - 1 lack, at this button's size, in
    // one change: for a view about to show them on buttons like this one, before they paint.
    void StoreMissingThumbnailsOf(int first, int count) const;
    // The same for notes the view has read already: read[i] is note first + i, or null.
    void StoreMissingThumbnailsOf(int first, std::span<Note* const> read) const;

private:
    CJextoDoc& m_doc;
};
