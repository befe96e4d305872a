// The switch that rewrites the committed references (golden frames, the examples' traces) in
// place of comparing with them, and the CI check that refuses it.
#pragma once

#include <cstdlib>
#include <string>

inline bool UpdatingReferences() {
    const char* v = std::getenv("VELTRIX_UPDATE_GOLDEN");
    return v && std::string(v) == "1";
}

inline bool UnderCi() {
    const char* v = std::getenv("CI");
    return v && *v != '\0';
}
