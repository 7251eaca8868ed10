/*
 * Sets CSummaryView up with 1 and a row height of 30, inheriting the rest.
 */
#include "app/ThumbnailListView.h"

namespace {

constexpr int kRowDesignHeight = 30;

} // namespace

CJextoThumbnailListView::CJextoThumbnailListView() : CSummaryView(1, kRowDesignHeight)
{
}

CJextoThumbnailListView::~CJextoThumbnailListView() = default;
