#include "app/frame/MainFrame.h"

CMainFrame::CMainFrame(ProgramServices& services) : CJextoFrameWnd(services)
{
}

CMainFrame::~CMainFrame() = default;
