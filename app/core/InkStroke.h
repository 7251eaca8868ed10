// Pen strokes drawn as they are made, straight into the note bitmap, with only the changed box
// copied to the window. Each pen move brings the stylus points recorded since the last one; they
// are drawn as one polyline that repeats the previous batch's last two segments, so batches join
// without gaps. Every point is kept inside the part of the note the window shows (a stroke that
// leaves the window runs along its edge), a batch never holds more points than its buffer, and a
// stroke that ended (pen up or lost capture) is never joined by the next one. Wide pens finish a
// stroke with a round dot.
#pragma once

#include "app/core/NoteCanvas.h"

#include "platform/gdi/Geometry.h"

#include <array>
#include <optional>
#include <span>

// Where the window stands over the note bitmap.
struct InkViewport {
    gdi::Point scroll; // the note point at the window's top-left corner
    int clientWidth = 0;
    int clientHeight = 0;
    gdi::Point screenOrigin; // the window's top-left corner on the screen
};

// The platform's record of the stylus between two pen-move messages.
class StylusPointSource {
public:
    virtual ~StylusPointSource() = default;
    // Writes the points recorded since the last pen move, at most out.size(), in screen
    // coordinates at four times the pixel resolution; the number written, negative on failure.
    virtual int ReadStylusPoints(std::span<gdi::Point> out) = 0;
};

// The part of the note bitmap the window shows; empty when either has no area.
gdi::Rect VisibleNoteArea(const NoteCanvas& canvas, const InkViewport& view);

class InkStroke {
public:
    static constexpr int kMaxCarried = 3;
    static constexpr int kMaxFetched = 128;
    static constexpr int kMaxPoints = kMaxCarried + kMaxFetched + 1; // and the new pen position

    // ---- The note view's pen handlers (an ink tool on an unlocked note; points in window
    // coordinates). Each gives the box it copied to the window, if any.
    void PenDown(gdi::Point windowPoint, const InkViewport& view);
    std::optional<WindowCopy> PenMove(NoteCanvas& canvas, gdi::Point windowPoint,
                                      StylusPointSource& stylus, const InkViewport& view);
    // The end dot at the pen-up point; the view releases the capture.
    std::optional<WindowCopy> PenUp(NoteCanvas& canvas, gdi::Point windowPoint,
                                    const InkViewport& view);
    // The capture went elsewhere: the stroke ends where it is, without a dot.
    void CaptureLost();

    bool IsPenDown() const { return m_penDown; }
    // The last pen position of the stroke, in note coordinates.
    gdi::Point LastPoint() const { return m_lastPoint; }

    // One batch from the previous pen position to the new one (note coordinates) through the
    // recorded stylus points; firstMove starts the stroke afresh and puts a dot at its start.
    std::optional<WindowCopy> DrawInkSegment(NoteCanvas& canvas, gdi::Point from, gdi::Point to,
                                             bool firstMove, StylusPointSource& stylus,
                                             const InkViewport& view);

private:
    void Reset();

    std::array<gdi::Point, kMaxPoints> m_points{};
    int m_count = 0; // index of the last batch's final point; 0: nothing to carry
    bool m_penDown = false;
    bool m_firstMove = true;
    gdi::Point m_lastPoint;
};

// A round dot of the pen's width (nothing for pens of 1 pixel) at the point, kept inside the
// visible area; addScroll: the point is in window coordinates. copyToWindow copies its box at once.
std::optional<WindowCopy> DrawPenDot(NoteCanvas& canvas, gdi::Point point, bool addScroll,
                                     bool copyToWindow, const InkViewport& view);
