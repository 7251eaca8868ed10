// The thumbnail list: the notes one row each, a tap on a row shows that note in the note view.
#pragma once

#include "app/SummaryView.h"

class CJextoThumbnailListView : public CSummaryView {
public:
    CJextoThumbnailListView();
    ~CJextoThumbnailListView() override;
};
