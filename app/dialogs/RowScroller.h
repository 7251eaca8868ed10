// The rows of a dialog that scroll beside a scroll bar when they do not all fit the screen: which
// row shows first, how many are hidden below, and the bar kept in step with both. The preferences
// and the icon explanation share it; each lays its own rows out again when it is told to.
#pragma once

#include "app/core/PreferenceRules.h"

#include "platform/ui/Controls.h"

#include <optional>

class RowScroller {
public:
    int FirstRow() const { return m_firstRow; }
    int HiddenRows() const { return m_hiddenRows; }

    // A new size shows the rows from the first again.
    void Reset() { m_firstRow = 0; }
    // Takes the first row a layout settled on and shows the bar where it put it, or hides it.
    void Placed(const ColumnLayout& column, ui::ScrollBarControl& bar);
    // Sets the bar's range to the hidden rows and its thumb to the first row.
    void UpdateBar(ui::ScrollBarControl* bar) const;
    // A scroll message from the bar: true when the first row moved and the rows must be laid out again.
    bool Scroll(ui::ScrollCode code, int position, ui::ScrollBarControl& bar);

private:
    int m_hiddenRows = 0;
    int m_firstRow = 0;
};
