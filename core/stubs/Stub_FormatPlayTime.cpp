// Stand-in until its owner lands the real operation; delete this file then.
#include "core/CommonUnit.h"

std::string TCommon::FormatPlayTime(std::int64_t) {
    return {};
}
