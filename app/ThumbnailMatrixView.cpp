/*
 * Sets up CSummaryView with three columns and square cells.
 */
#include "ThumbnailMatrixView.h"

namespace {

constexpr int kColumns = 3;

} // namespace

CThumbnailMatrixView::CThumbnailMatrixView() : CSummaryView(kColumns, 0)
{
}

CThumbnailMatrixView::~CThumbnailMatrixView() = default;
