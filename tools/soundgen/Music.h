// The three music tracks, composed as tracker modules from a seed, a key, chord progressions and
// a groove. Each track plays for exactly its length and is written at exactly its file size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

struct TrackPlan {
    std::string Title;
    std::uint64_t Seed;
    int LengthMs;
    int FileSize;
    int Style; // 0, 1, 2: the three tracks' characters
};

std::vector<std::uint8_t> ComposeTrack(const TrackPlan& plan);

} // namespace soundgen
