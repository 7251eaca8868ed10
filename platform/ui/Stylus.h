// The stylus: every position the windowing system reports while the pen is down is recorded, in
// screen coordinates at four times the pixel resolution. Pen moves reach a window as one message per
// pass of the event loop (or sooner when a batch is full); the point reader then gives the positions
// recorded between the previous move and this one, so a fast stroke loses none of them.
#pragma once

#include <vector>

#include "platform/gdi/Colour.h"
#include "platform/gdi/Geometry.h"

namespace ui {

// Most intermediate points one pen move carries; the reader's buffer never needs more.
inline constexpr int kStylusBatch = 128;

class StylusTrail {
public:
    // A new stroke (pen down) or its end (pen up): nothing carries over.
    void Clear();
    void Record(gdi::Point screenQuarterPixels);
    // So many points wait that a move must be delivered now to stay within one batch.
    bool BatchFull() const { return static_cast<int>(m_recorded.size()) > kStylusBatch; }
    bool HasPending() const { return !m_recorded.empty(); }
    // Ends the current batch: the last point recorded is the move's own position; the ones before it
    // become what Read returns. False when nothing was recorded.
    bool TakeMove(gdi::Point& movePosition);
    // Copies the points of the move just taken, oldest first, at most capacity; each is read once.
    int Read(gdi::Point* out, int capacity);

private:
    std::vector<gdi::Point> m_recorded;
    std::vector<gdi::Point> m_readable;
};

// The process's stylus (one pen).
StylusTrail& Stylus();

// The point reader: the stylus positions recorded between the previous pen move and the one being
// handled, in screen coordinates times four, oldest first; returns how many were written.
int ReadStylusPoints(gdi::Point* buffer, int capacity);

} // namespace ui
