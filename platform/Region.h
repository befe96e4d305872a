// Polygon regions and their point test, as the old platform's polygon regions gave them.
#pragma once

#include <utility>
#include <vector>

#include "platform/Graphics.h"

// A closed polygon filled by the winding rule. A pixel belongs to it as the old platform filled
// polygons: pixels on the left and top edges are in, pixels on the right and bottom edges out, so
// two polygons that share an edge never both hold a pixel of it.
class TPolygonRegion {
  public:
    TPolygonRegion() = default;
    explicit TPolygonRegion(std::vector<TPoint> points) : points_(std::move(points)) {}

    bool Contains(TPoint p) const;
    const std::vector<TPoint>& Points() const { return points_; }

  private:
    std::vector<TPoint> points_;
};
