#include "platform/Region.h"

#include <cstddef>
#include <cstdint>
#include <utility>

bool TPolygonRegion::Contains(TPoint p) const {
    // The scan line through p meets each edge whose half-open span [upper, lower) holds p.Y; the
    // winding number sums the directions of the crossings at or left of p.X. A left edge through
    // p therefore counts (p is in), a right edge through p cancels it (p is out).
    int winding = 0;
    const std::size_t n = points_.size();
    for (std::size_t i = 0; i < n; ++i) {
        TPoint a = points_[i];
        TPoint b = points_[(i + 1) % n];
        int direction = 1;
        if (a.Y > b.Y) {
            std::swap(a, b);
            direction = -1;
        }
        if (a.Y == b.Y || p.Y < a.Y || p.Y >= b.Y) continue;
        // The crossing x is a.X + (p.Y - a.Y) * (b.X - a.X) / (b.Y - a.Y); compared exactly.
        const std::int64_t dy = b.Y - a.Y;
        const std::int64_t crossingTimesDy = std::int64_t(a.X) * dy + std::int64_t(p.Y - a.Y) * (b.X - a.X);
        if (crossingTimesDy <= std::int64_t(p.X) * dy) winding += direction;
    }
    return winding != 0;
}
