/*
 * Collects pen positions in one list and hands them over in batches through a second. Record fills
 * the first, TakeMove closes the batch, and Read empties the second, dropping what exceeds the
 * capacity.
 */
#include "platform/ui/Stylus.h"

#include <algorithm>

namespace ui {

void StylusTrail::Clear()
{
    m_recorded.clear();
    m_readable.clear();
}

void StylusTrail::Record(gdi::Point screenQuarterPixels)
{
    m_recorded.push_back(screenQuarterPixels);
}

bool StylusTrail::TakeMove(gdi::Point& movePosition)
{
    if (m_recorded.empty())
        return false;
    movePosition = m_recorded.back();
    m_recorded.pop_back();
    // Of five recorded points the fifth is the move and the first four become readable; points
    // left unread from the previous move are discarded.
    m_readable.swap(m_recorded);
    m_recorded.clear();
    return true;
}

int StylusTrail::Read(gdi::Point* out, int capacity)
{
    if (!out || capacity <= 0)
        return 0;
    int count = std::min(capacity, static_cast<int>(m_readable.size()));
    std::copy_n(m_readable.begin(), count, out);
    m_readable.clear();
    return count;
}

StylusTrail& Stylus()
{
    static StylusTrail trail;
    return trail;
}

int ReadStylusPoints(gdi::Point* buffer, int capacity)
{
    return Stylus().Read(buffer, capacity);
}

} // namespace ui
