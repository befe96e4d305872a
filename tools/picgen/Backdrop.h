// Shared scenery: the moods of the four stage groups, the starry sky behind every screen, glass
// panels, and the "Veltrix" wordmark.
#pragma once

#include "tools/picgen/Canvas.h"
#include "tools/picgen/Lettering.h"

namespace picgen {

struct Mood {
    Rgba Deep;   // the darkest tone
    Rgba Mid;    // the sky's lighter tone
    Rgba Accent; // frames, lines and glows
    int Seed;
};

// 0: stages 1-4 (night blue), 1: 5-8 (deep sea green), 2: 9-12 (violet dusk), 3: 13-16 (ember).
const Mood& StageMood(int group);

// Gradient sky with a nebula and stars over the whole canvas.
void PaintSky(Canvas& c, const Mood& mood);
// A rounded glass panel with a lit rim.
void DrawGlassPanel(Canvas& c, const Mood& mood, float x0, float y0, float x1, float y1, float radius);
TextStyle PanelLabelStyle(const Mood& mood, int size);
// "VELTRIX" with its letters in the gem colours, centred on (cx, baseline).
void DrawVeltrixWordmark(Canvas& c, float cx, float baseline, int size);

} // namespace picgen
