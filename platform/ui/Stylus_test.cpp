/*
 * Drives the trail without a window, as an event loop would: record points, take a move, read the
 * points before it. Together the tests check that no point is lost, repeated or carried into the
 * next stroke.
 */
#include "platform/ui/Stylus.h"

#include <gtest/gtest.h>

#include <vector>

namespace ui {
namespace {

TEST(StylusTrailTest, AMoveCarriesThePointsRecordedBeforeIt)
{
    StylusTrail trail;
    gdi::Point move;
    // With nothing recorded there is no move to deliver.
    EXPECT_FALSE(trail.TakeMove(move));
    for (int i = 0; i < 5; ++i)
        trail.Record({i * 4, i * 8});
    ASSERT_TRUE(trail.TakeMove(move));
    EXPECT_EQ(move, (gdi::Point{16, 32}));
    gdi::Point points[kStylusBatch];
    ASSERT_EQ(trail.Read(points, kStylusBatch), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(points[i], (gdi::Point{i * 4, i * 8}));
    EXPECT_EQ(trail.Read(points, kStylusBatch), 0) << "each point is read once";
}

TEST(StylusTrailTest, BatchesNeverExceedTheReadersBuffer)
{
    StylusTrail trail;
    int recorded = 0;
    std::vector<gdi::Point> seen;
    gdi::Point points[kStylusBatch];
    // A very fast stroke: moves are delivered whenever the batch is full.
    for (int i = 0; i < 1000; ++i) {
        trail.Record({i, 0});
        ++recorded;
        // The batch counts as full at 129 waiting points: 128 fill the reader's buffer and the
        // last is the move itself.
        if (trail.BatchFull()) {
            gdi::Point move;
            ASSERT_TRUE(trail.TakeMove(move));
            int n = trail.Read(points, kStylusBatch);
            EXPECT_LE(n, kStylusBatch);
            seen.insert(seen.end(), points, points + n);
            seen.push_back(move);
        }
    }
    // Seven full batches took 903 of the 1000 points. The remaining 97 give one move and 96
    // readable points.
    gdi::Point move;
    ASSERT_TRUE(trail.TakeMove(move));
    int n = trail.Read(points, kStylusBatch);
    seen.insert(seen.end(), points, points + n);
    seen.push_back(move);
    ASSERT_EQ(static_cast<int>(seen.size()), recorded);
    for (int i = 0; i < recorded; ++i)
        EXPECT_EQ(seen[static_cast<std::size_t>(i)].x, i);
}

TEST(StylusTrailTest, ANewStrokeStartsEmpty)
{
    StylusTrail trail;
    trail.Record({1, 1});
    trail.Record({2, 2});
    gdi::Point move;
    // Leaves (1, 1) readable, so Clear has to empty the readable list as well as the recorded one.
    trail.TakeMove(move);
    trail.Clear();
    gdi::Point points[4];
    EXPECT_EQ(trail.Read(points, 4), 0);
    EXPECT_FALSE(trail.HasPending());
    EXPECT_EQ(trail.Read(nullptr, 4), 0);
}

} // namespace
} // namespace ui
