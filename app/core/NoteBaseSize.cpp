#include "app/core/NoteBaseSize.h"

#include "platform/gdi/ScreenScale.h"

namespace {

// Design heights at 96 dots per inch: the gap above the tool bar and the tool bar itself.
constexpr int kBarGap = 2;
constexpr int kToolbarHeight = 23;

int SizeOfKind(int base, int kind)
{
    if (kind == NOTE_SMALL)
        return base;
    if (kind == NOTE_LARGE)
        return 2 * base;
    return 0;
}

} // namespace

int NoteBaseSize::GetNoteWidth(int kind) const
{
    return SizeOfKind(m_width, kind);
}

int NoteBaseSize::GetNoteHeight(int kind) const
{
    return SizeOfKind(m_height, kind);
}

bool NoteBaseSize::TakeInitialClientSize(int clientWidth, int clientHeight, bool inputPanelUp,
                                         int dpi)
{
    if (m_width != kUnknown && m_width == clientWidth && m_height == clientHeight)
        return true;
    if (inputPanelUp)
        return false;
    const bool first = m_width == kUnknown;
    m_width = clientWidth;
    m_height =
        first ? clientHeight - gdi::ScaleToDpi(kBarGap, dpi) - gdi::ScaleToDpi(kToolbarHeight, dpi)
              : clientHeight;
    return true;
}

void NoteBaseSize::TakeScreenSize(int clientWidth, int clientHeight)
{
    m_width = clientWidth;
    m_height = clientHeight;
}
