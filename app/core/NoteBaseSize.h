// The size of a small note for the whole run: learned from a note view's client area, changed by a
// later view of another size and by every screen size change. A small note has the base size, a
// large one twice it on each axis. One instance lives as long as the program; the views observe it.
#pragma once

// Note size kinds; the same numbers are the document's hints for a new note.
inline constexpr int NOTE_SMALL = 16;
inline constexpr int NOTE_LARGE = 17;

class NoteBaseSize {
public:
    static constexpr int kUnknown = -1;

    // The base size, kUnknown on both axes until a view has given one.
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // The base size for NOTE_SMALL, twice it for NOTE_LARGE, 0 for any other kind.
    int GetNoteWidth(int kind) const;
    int GetNoteHeight(int kind) const;

    // A view's first look at its client area. A base size equal to the client area is kept.
    // Otherwise, with the input panel up, nothing is learned and the answer is false: the view
    // goes without a drawing until a view is made with the panel down. Otherwise the client area
    // becomes the base size, less the command bar and tool bar on the run's first learning,
    // before the tool bar has taken its place.
    bool TakeInitialClientSize(int clientWidth, int clientHeight, bool inputPanelUp, int dpi);

    // The screen changed size: the plain client area is the new base size.
    void TakeScreenSize(int clientWidth, int clientHeight);

private:
    int m_width = kUnknown;
    int m_height = kUnknown;
};
