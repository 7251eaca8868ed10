// The thumbnail matrix: the notes in a grid of square cells, a tap on a cell shows that note in the
// note view.
#pragma once

#include "SummaryView.h"

class CThumbnailMatrixView : public CSummaryView {
public:
    CThumbnailMatrixView();
    ~CThumbnailMatrixView() override;
};
