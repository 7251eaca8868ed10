// A static control that shows a picture resource instead of text: its template text is the
// picture's id, as a bitmap static names its bitmap. The picture fills the control; a missing one
// leaves it blank.
#pragma once

#include "platform/ui/Controls.h"

class CPictureStatic : public ui::StaticText {
public:
    void OnPaint(ui::Painter& painter) override;
};
