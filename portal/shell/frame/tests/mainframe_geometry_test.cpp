// The main window's geometry rules: its size by frame code, centred on the
// work area and never at a negative position, and the edge hit codes of the
// borderless window with the corners tested first.
#include <gtest/gtest.h>

#include "portal/shell/frame/mainframe_geometry.h"

namespace {

using harrowport::TFrameRect;

TEST(MainFrameGeometryTest, SizeByFrameCodeCentredOnTheWorkAreaAndNeverNegative) {
    struct Case {
        TFrameRect work;
        const char* frameCode;
        TFrameRect expected;
    } cases[] = {
        {{0, 0, 1920, 1040}, "A01", {455, 176, 1010, 688}},
        {{0, 0, 1920, 1040}, "A02", {455, 160, 1010, 720}},
        {{0, 0, 1920, 1040}, "A03", {455, 160, 1010, 720}},
        {{0, 0, 1920, 1040}, "B01", {455, 176, 1010, 688}},
        // Odd sizes: halves truncated toward zero.
        {{0, 0, 1367, 769}, "A01", {178, 40, 1010, 688}},
        // A work area that does not start at the origin (a panel on the left).
        {{100, 30, 1820, 1010}, "A01", {505, 191, 1010, 688}},
        // Smaller than the window: pinned at 0, never negative.
        {{0, 0, 800, 600}, "A01", {0, 0, 1010, 688}},
        {{0, 0, 800, 600}, "A03", {0, 0, 1010, 720}},
    };
    for (const auto& c : cases) {
        const TFrameRect r = harrowport::MainFrameCreateBounds(c.work, c.frameCode);
        EXPECT_EQ(r.left, c.expected.left) << c.frameCode << " " << c.work.width;
        EXPECT_EQ(r.top, c.expected.top) << c.frameCode << " " << c.work.width;
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
    }
}

TEST(MainFrameGeometryTest, EdgeHitCodesTestTheCornersFirst) {
    constexpr int w = 100, h = 80;
    struct Case {
        int x, y, code;
    } cases[] = {
        {0, 0, 13},   {2, 2, 13},   {99, 79, 17}, {97, 77, 17}, {99, 0, 14}, {97, 2, 14},  {0, 79, 16},
        {2, 77, 16},  {3, 0, 12},   {96, 2, 12},  {0, 3, 10},   {2, 76, 10}, {97, 3, 11},  {99, 76, 11},
        {3, 79, 15},  {96, 77, 15}, {3, 3, -1},   {50, 40, -1}, {96, 76, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(harrowport::EdgeHitTest(c.x, c.y, w, h), c.code) << c.x << "," << c.y;
    EXPECT_EQ(harrowport::EdgeSizeCommand(13), 61444);
    EXPECT_EQ(harrowport::EdgeSizeCommand(17), 61448);
    EXPECT_EQ(harrowport::EdgeSizeCommand(10), 61441);
    EXPECT_EQ(harrowport::EdgeSizeCommand(-1), 0);
}

}  // namespace
