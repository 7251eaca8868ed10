// The frame class the note template makes: the program's frame with nothing added.
#pragma once

#include "app/frame/JextoFrameWnd.h"

class CMainFrame : public CJextoFrameWnd {
public:
    CMainFrame(ProgramServices& services, CJextoDoc& doc);
    ~CMainFrame() override;
};
