// Text bitmaps: short texts drawn once in a fixed font on black and softened by a neighbour
// filter, for the score panel and the name being typed.
#pragma once

#include "platform/Graphics.h"

// Widest name picture, in pixels; a name that would render wider loses its last character.
constexpr int MaxNameWidth = 144;

// The soften filter: every pixel off the outer one-pixel frame becomes, channel by channel, the
// sum of its four edge neighbours shifted right by 2. It works in place from the top row down and
// left to right, so the upper and left neighbours are already filtered values.
void AntiAliasEffect(TSurface& picture);
