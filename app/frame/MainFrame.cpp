/*
 * Out-of-line constructor and destructor that leave everything to the base frame.
 */
#include "app/frame/MainFrame.h"

CMainFrame::CMainFrame(ProgramServices& services, CJextoDoc& doc) : CJextoFrameWnd(services, doc)
{
}

CMainFrame::~CMainFrame() = default;
