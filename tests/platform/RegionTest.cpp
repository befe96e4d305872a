// The polygon region's pixels: left and top edges in, right and bottom edges out, so that
// neighbouring polygons never share a pixel.
#include <gtest/gtest.h>

#include "platform/Region.h"

namespace {

// A diamond with its tips on whole pixels: top (10, 0), right (20, 10), bottom (10, 20), left (0, 10).
const TPolygonRegion Diamond({{10, 0}, {20, 10}, {10, 20}, {0, 10}});

TEST(PolygonRegion, EdgesAndTips) {
    struct Case {
        TPoint p;
        bool in;
        const char* what;
    } cases[] = {
        {{10, 10}, true, "centre"},
        {{0, 10}, true, "left tip: on the left edges"},
        {{20, 10}, false, "right tip: on the right edges"},
        {{10, 20}, false, "bottom tip"},
        {{10, 0}, false, "top tip: a span of no width"},
        {{5, 5}, true, "on the upper left edge"},
        {{15, 5}, false, "on the upper right edge"},
        {{14, 5}, true, "just inside the upper right edge"},
        {{5, 15}, true, "on the lower left edge"},
        {{15, 15}, false, "on the lower right edge"},
        {{4, 5}, false, "just outside the upper left edge"},
        {{10, 19}, true, "just above the bottom tip"},
        {{10, -1}, false, "above"},
        {{21, 10}, false, "right of it"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Diamond.Contains(c.p), c.in) << c.what << " (" << c.p.X << ", " << c.p.Y << ")";
}

TEST(PolygonRegion, NeighboursShareNoPixelAndLeaveNoGap) {
    // Two triangles that split a square along its diagonal: every pixel of the square belongs to
    // exactly one of them, whichever way round their points run.
    const TPolygonRegion upper({{0, 0}, {16, 0}, {16, 16}});
    const TPolygonRegion lower({{0, 0}, {0, 16}, {16, 16}}); // counter-clockwise
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(int(upper.Contains({x, y})) + int(lower.Contains({x, y})), 1) << x << ", " << y;
}

TEST(PolygonRegion, EmptyRegionHoldsNothing) {
    EXPECT_FALSE(TPolygonRegion().Contains({0, 0}));
}

} // namespace
