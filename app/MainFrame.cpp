/*
 * Defines the frame's constructor and destructor, both with default behaviour.
 */
#include "app/MainFrame.h"

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;
