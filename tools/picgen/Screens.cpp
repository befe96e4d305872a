// The screens before the game: the publisher's logo, the main menu with its five gem buttons and
// their click masks, the loading bar, the name entry's blocks and the level pack.
#include "tools/picgen/Backdrop.h"
#include "tools/picgen/Lettering.h"
#include "tools/picgen/Painters.h"
#include "tools/picgen/Palette.h"
#include "tools/picgen/Shapes.h"
#include "tools/picgen/Windows.h"

namespace picgen {

namespace {

// ----- Main menu ------------------------------------------------------------------------------

struct MenuButton {
    const char* Line1;
    // An empty Line2 means a one-line caption centred in the whole rectangle; otherwise the two
    // lines are stacked about the middle. It must not be null, because the painter builds a
    // std::string from it.
    const char* Line2;
    int Left, Top, Width, Height; // the menu item's rectangle on the screen
    int Colour;                   // gem family
    bool Banner;                  // the wide Play banner; the others are rhombs
};
constexpr MenuButton MenuButtons[5] = {
    {"PLAY", "", 233, 9, 318, 84, 3, true},        {"HELP", "", 134, 65, 114, 122, 2, false},
    {"QUIT", "", 540, 64, 112, 122, 1, false},     {"HIGH", "SCORES", 99, 315, 169, 239, 4, false},
    {"OPTIONS", "", 519, 313, 167, 241, 2, false},
};

// Normalised distance from the button's centre: 1 on its outline. The banner is a long
// hexagon whose pointed ends stay clear of the Help and Quit rhombs.
float MenuShape(const MenuButton& b, float x, float y) {
    // Works in the button's own picture, with 0, 0 at its top left corner, so Left and Top play no
    // part here.
    const float w = float(b.Width), h = float(b.Height);
    const float cx = w / 2, cy = h / 2;
    if (b.Banner) {
        const float dx = std::fabs(x - cx), dy = std::fabs(y - cy);
        const float halfW = cx - 2, halfH = cy - 2, slope = 44;
        // The larger of two limits wins: the flat top and bottom, and the slanted ends. For the
        // 318 by 84 banner halfW is 157 and halfH is 40. On the centre line the value reaches 1 at
        // dx = 157, the tip, while at dy = 40 it already does so at dx = 113, where the slant
        // meets the flat edge.
        return std::max(dy / halfH, (dx - (halfW - slope) + slope * dy / halfH) / slope);
    }
    return DiamondDistance(x, y, cx, cy, cx - 1.5f, cy - 1.5f);
}

// Look 2 gives the click mask, 1 the lit picture and any other value the normal one. All of them
// take their outline from MenuShape at the same size, so a change of shape there moves the visible
// edge and the clickable area together.
TSurface PaintMenuButtonPicture(const MenuButton& b, int look) {
    if (look == 2) {
        // The click mask: exact black on the button, white around it.
        TSurface s(b.Width, b.Height, KeyWhite);
        // The mask tests pixel centres, hence the added half. It is written straight to a surface,
        // without a Canvas, so that each pixel is exactly one of the two key colours with no
        // blended edge.
        for (int y = 0; y < b.Height; ++y)
            for (int x = 0; x < b.Width; ++x)
                if (MenuShape(b, float(x) + 0.5f, float(y) + 0.5f) <= 1) s.Row(y)[x] = KeyBlack;
        return s;
    }
    const bool lit = look == 1;
    const GemColours& g = Gem(b.Colour);
    Canvas c(b.Width, b.Height);
    c.Shade([&](float x, float y) {
        const float d = MenuShape(b, x, y);
        if (d > 1) return Rgba{};
        // A faceted gem plate: bevel near the outline, a glossy face inside.
        const float cx = float(b.Width) / 2, cy = float(b.Height) / 2;
        // u and v run from -1 to 1 across the picture whatever its proportions, so the shading
        // below stretches with the button.
        const float u = (x - cx) / cx, v = (y - cy) / cy;
        Rgba k;
        if (d > 0.86f) {
            // The two terms give four bevel tones: 0.5 at the upper left, 0.2 at the lower left,
            // -0.2 at the upper right and -0.5 at the lower right. The sign picks Light or Dark,
            // and the size is the share mixed in.
            const float light = (u + v < 0 ? 0.35f : -0.35f) + (v < 0 ? 0.15f : -0.15f);
            k = light > 0 ? Mix(g.Base, g.Light, light) : Mix(g.Base, g.Dark, -light);
            if (d > 0.97f) k = g.Rim;
        } else {
            k = Mix(Lighten(g.Base, 0.1f), g.Dark, Clamp01(v * 0.5f + 0.5f) * 0.8f);
            // An oval highlight centred up and left of the middle. It fades to nothing 0.625 away
            // in u but only about 0.45 away in v, because v is stretched by 1.4 first.
            k = Mix(k, g.Light, Clamp01(1 - Length(u + 0.25f, (v + 0.45f) * 1.4f) * 1.6f) * 0.55f);
        }
        if (lit) {
            // Lit: the whole gem glows, and a bright rim runs round it.
            k = Mix(k, Lighten(g.Glow, 0.35f), 0.45f);
            // The bright line takes the outermost 0.06 of the face and ends where the bevel starts
            // at 0.86. If the bevel limit moves, this range has to move with it.
            if (d > 0.8f && d <= 0.86f) k = Rgb(255, 248, 210);
        } else {
            k = Darken(k, 0.12f);
        }
        return k;
    });
    TextStyle s;
    s.Face = FontFace::BoldItalic;
    // The width test separates the larger rhombs, 169 and 167 wide, which get size 23, from the
    // smaller ones, 114 and 112 wide, which get 19.
    s.Size = b.Banner ? 40 : (b.Width > 150 ? 23 : 19);
    s.Top = lit ? Rgb(255, 252, 236) : Rgb(240, 244, 250);
    s.Bottom = lit ? Rgb(255, 226, 130) : Lighten(g.Light, 0.2f);
    s.Outline = b.Banner ? 3 : 2.2f;
    s.OutlineColour = g.Rim;
    s.ShadowColour = Rgb(0, 0, 0, 0.6f);
    s.ShadowDx = 2;
    s.ShadowDy = 2;
    const float w = float(b.Width), h = float(b.Height);
    if (std::string(b.Line2).empty()) {
        DrawTextCentred(c, s, b.Line1, 0, 0, w, h);
    } else {
        // Each line gets a band 30 pixels high, meeting at the middle. At a height of 239 they
        // span 89.5 to 119.5 and 119.5 to 149.5.
        DrawTextCentred(c, s, b.Line1, 0, h / 2 - 30, w, h / 2);
        DrawTextCentred(c, s, b.Line2, 0, h / 2, w, h / 2 + 30);
    }
    return ToKeyed(c, KeyMagenta, g.Rim);
}

// ----- Level pack ------------------------------------------------------------------------------

struct CellPoint {
    // Screen pixels. The frame, the opening and the lids of a cell are all placed relative to this
    // point, so moving a cell means changing only its entry in the table.
    int X, Y;
};
// Top points of the sixteen cells; cell n is stage n.
constexpr CellPoint CellTops[16] = {{470, 453}, {397, 380}, {543, 380}, {324, 307}, {470, 306}, {616, 306},
                                    {251, 234}, {398, 233}, {544, 233}, {690, 233}, {326, 159}, {472, 160},
                                    {618, 159}, {399, 86},  {545, 86},  {472, 12}};

// A cell's opening (the stage picture's diamond) is centred at (px + 2.5, py + 68).
constexpr float OpeningDx = 2.5f, OpeningDy = 68.0f, OpeningR = 48.5f;

// Built on the first call and shared from then on, so callers get a reference to one constant
// mood.
const Mood& PackMood() {
    static const Mood mood{Rgb(8, 10, 30), Rgb(40, 34, 96), Rgb(150, 170, 255), 53};
    return mood;
}

// A lid at rest: one quarter of the opening, a small steel rhomb with a rivet.
struct Lid {
    int Width, Height;
    float Cx, Cy; // the plate's centre inside the picture
    // Dx + Cx and Dy + Cy must put the plate's centre 24 pixels from the opening's centre at (2.5,
    // 68). For the upper lid that is -24 + 26.5 = 2.5 and 20 + 24 = 44, which is 24 above it; for
    // the right one 3 + 23.5 = 26.5 and 39 + 29 = 68, 24 to its right.
    int Dx, Dy;   // the picture's place relative to the cell's top point
};
constexpr Lid Lids[4] = {
    {54, 50, 26.5f, 24.0f, -24, 20}, // up
    {48, 60, 23.5f, 29.0f, 3, 39},   // right
    {56, 49, 27.5f, 25.0f, -25, 67}, // down
    {50, 62, 24.5f, 30.0f, -46, 38}, // left
};

// Takes coordinates inside the lid's own picture. Both the separate lid pictures and the lids
// painted into the backdrop come from here, which keeps the two looking alike.
Rgba LidColour(float x, float y, const Lid& lid) {
    // Slightly more than the 24 pixel offset of the lids, so the four plates overlap a little and
    // together reach 48.6, just past the opening's radius of 48.5. A radius below 24 would leave
    // gaps between them.
    const float r = 24.6f;
    const float d = DiamondDistance(x, y, lid.Cx, lid.Cy, r, r);
    if (d > 1) return {};
    static const GemColours steel{Rgb(92, 104, 140), Rgb(196, 206, 236), Rgb(30, 36, 60), Rgb(12, 14, 26),
                                  Rgb(160, 180, 240)};
    const float u = (x - lid.Cx) / r, v = (y - lid.Cy) / r;
    Rgba k;
    if (d > 0.78f) {
        const float light = (u + v < 0 ? 0.4f : -0.4f);
        k = light > 0 ? Mix(steel.Base, steel.Light, light) : Mix(steel.Base, steel.Dark, -light);
    } else {
        k = Mix(steel.Base, steel.Dark, Clamp01(v * 0.5f + 0.5f) * 0.5f);
        k = Mix(k, steel.Light, Clamp01(1 - Length(u + 0.3f, v + 0.3f) * 2.2f) * 0.3f);
    }
    if (d > 0.95f) k = steel.Rim;
    const float rivet = Length(x - lid.Cx, y - lid.Cy);
    // The rivet is shaded along the diagonal: an offset sum of -2.6 gives the light tone, 0 the
    // halfway mix and 2.6 the dark one. The clamp handles points further out along that diagonal.
    if (rivet < 2.6f)
        k = Mix(Rgb(220, 226, 240), Rgb(60, 66, 90), Clamp01((x - lid.Cx + y - lid.Cy + 2.6f) / 5.2f));
    return k;
}

// The stage picture of stage n: a diamond window onto that stage's world.
Rgba StageColour(int stage, float x, float y) {
    const float cx = 48.5f, cy = 48.0f;
    const float d = DiamondDistance(x, y, cx, cy, 48.5f, 48.0f);
    if (d > 1) return {};
    // Stages count from 1 and four in a row share a mood. Stage 6 gives mood 1 and variant 1, and
    // so a ring of four gems; the variants 0 to 3 show three to six.
    const Mood& mood = StageMood((stage - 1) / 4);
    const int variant = (stage - 1) % 4;
    Rgba k = Mix(mood.Mid, mood.Deep, Clamp01(y / 96));
    k = Mix(k, mood.Accent, SmoothStep(0.45f, 0.9f, Fbm(x * 0.05f, y * 0.05f, stage * 13, 4)) * 0.35f);
    // Each stage shows a few gems of the colours it brings, in a pattern of its own.
    const int ring = variant + 3;
    for (int i = 0; i < ring; ++i) {
        // The gems are spread evenly round a circle, and the whole ring is turned by 0.3 radians
        // per stage so that stages with equally many gems still differ.
        const float ga = float(i) * 2 * Pi / float(ring) + float(stage) * 0.3f;
        // The ring's radius of 26 and the gems' radius of 8 keep every gem just inside the frame:
        // the furthest point any of them can reach is about 0.929 in d, and the frame starts at
        // 0.93. Larger values would let gems cover the frame, since a gem's colour is returned
        // before the frame is drawn.
        const float gx = cx + std::cos(ga) * 26, gy = cy + std::sin(ga) * 26;
        const float gd = DiamondDistance(x, y, gx, gy, 8, 8);
        if (gd <= 1) {
            // The remainder plus 1 stays within families 1 to 4 and so leaves out the colourless
            // family 0. Stage 1 with its three gems shows families 2, 3 and 4.
            const GemColours& g = Gem(1 + (i + stage) % 4);
            Rgba gem = gd > 0.6f ? ((x - gx) + (y - gy) < 0 ? g.Light : g.Dark) : g.Base;
            if (gd > 0.9f) gem = g.Rim;
            return gem;
        }
    }
    // The frame of the window.
    if (d > 0.93f) k = Mix(Lighten(mood.Accent, 0.3f), mood.Deep, (d - 0.93f) / 0.07f);
    return k;
}

} // namespace

// The item is used as an index without a check and must be 0 to 4, in the order of the MenuButtons
// table.
TSurface PaintMenuButton(int item, int look) {
    return PaintMenuButtonPicture(MenuButtons[item], look);
}

TSurface PaintMenuBackdrop() {
    // A local copy, so replacing two of its colours does not touch the mood of the first stages.
    Mood mood = StageMood(0);
    mood.Mid = Rgb(34, 30, 96);
    mood.Accent = Rgb(150, 120, 255);
    Canvas c(800, 600);
    PaintSky(c, mood);
    // Light rays from behind the title.
    c.Shade(
        [](float x, float y) {
            const float a = AngleOf(x, y, 400, 300);
            // The absolute sine of nine times the angle peaks 18 times round the circle. The
            // eighth power squeezes those broad peaks into narrow rays.
            const float ray = std::pow(std::fabs(std::sin(a * 9)), 8.0f);
            const float fall = Clamp01(1 - Length(x - 400, y - 300) / 420);
            return Rgba{0.55f, 0.6f, 1.0f, ray * fall * 0.12f};
        },
        1, true);
    // A cluster of gems below the title.
    const float gems[][3] = {{400, 412, 1}, {364, 448, 2}, {436, 448, 3}, {400, 484, 4},
                             {328, 412, 4}, {472, 412, 2}, {364, 376, 3}, {436, 376, 1}};
    for (const auto& g : gems) {
        const GemColours& col = Gem(int(g[2]));
        // Only a box of 40 pixels either side of the centre is shaded. It must stay larger than
        // the gem's radius of 35, or the tips would be cut off.
        c.Shade(int(g[0]) - 40, int(g[1]) - 40, int(g[0]) + 40, int(g[1]) + 40, [&](float x, float y) {
            const float u = (x - g[0]) / 35, v = (y - g[1]) / 35;
            const float d = std::fabs(u) + std::fabs(v);
            if (d > 1) return Rgba{};
            Rgba k = d > 0.58f
                         ? ((u + v < 0) ? col.Light : (u > v ? Mix(col.Base, col.Dark, 0.3f) : col.Dark))
                         : col.Base;
            if (d <= 0.58f) k = Mix(k, col.Light, Clamp01(1 - Length(u + 0.15f, v + 0.2f) * 3) * 0.6f);
            if (d > 0.95f) k = col.Rim;
            return k;
        });
    }
    DrawVeltrixWordmark(c, 400, 282, 84);
    TextStyle sub = PanelLabelStyle(mood, 17);
    sub.Tracking = 6;
    DrawText(c, sub, "A RHOMB PUZZLE", 400, 318, Align::Centre);
    TSurface s = ToOpaque(c);
    // Has to follow ToOpaque, as it works on the finished surface, where the exact pixel values
    // are settled.
    AvoidColour(s, KeyMagenta, [](int, int) { return false; });
    return s;
}

// Both states have the same size, caption position and bar outline and differ only in colours, so
// one can lie exactly over the other.
TSurface PaintLoadingBar(bool filled) {
    Canvas c(273, 70);
    TextStyle s;
    s.Face = FontFace::Bold;
    s.Size = 15;
    s.Tracking = 4;
    s.Top = filled ? Rgb(255, 240, 180) : Rgb(170, 180, 220);
    s.Bottom = filled ? Rgb(250, 190, 60) : Rgb(110, 120, 170);
    s.Outline = 1.5f;
    s.OutlineColour = Ink;
    DrawText(c, s, "LOADING", 136.5f, 20, Align::Centre);
    c.Shade([&](float x, float y) {
        const float d = SdRoundRect(x, y, 6, 30, 267, 62, 16);
        if (d > 0) return Rgba{};
        // The distance is negative inside the bar, so this is a border 2.5 pixels wide that runs
        // from light on its inner side to dark at the outline.
        if (d > -2.5f) return Mix(Rgb(150, 170, 230), Rgb(40, 50, 90), (d + 2.5f) / 2.5f);
        const float t = Clamp01((y - 30) / 32);
        if (!filled) return Mix(Rgb(10, 14, 34), Rgb(30, 38, 76), t);
        Rgba k = Mix(Rgb(90, 220, 255), Rgb(255, 206, 60), Clamp01((x - 10) / 250));
        k = Mix(Lighten(k, 0.45f), Darken(k, 0.3f), t);
        return k;
    });
    return ToKeyed(c, KeyMagenta, Rgb(20, 24, 44));
}

TSurface PaintLogo() {
    Canvas c(800, 600);
    c.Shade(
        [](float x, float y) {
            // Scaling y by 1.3 flattens the glow into an ellipse: it reaches its darkest tone 520
            // pixels to the side but 400 pixels above or below the centre.
            const float r = Length(x - 400, (y - 290) * 1.3f) / 520;
            Rgba k = Mix(Rgb(30, 26, 40), Rgb(4, 4, 8), Clamp01(r));
            return k;
        },
        1);
    // The publisher's mark: a rhomb of light above the name.
    c.Shade(300, 110, 500, 300, [](float x, float y) {
        const float d = DiamondDistance(x, y, 400, 205, 70, 80);
        const float ring = std::fabs(d - 0.85f);
        // Three zones result: a solid core up to 0.55, a gap where the background shows, and a
        // ring from 0.74 to 0.96. The test on d is needed because the core also lies further than
        // 0.11 from the ring's middle line.
        if (ring > 0.11f && d > 0.55f) return Rgba{};
        if (d <= 0.55f) {
            const float u = (x - 400) / 70, v = (y - 205) / 80;
            return Mix(Rgb(255, 214, 120), Rgb(200, 110, 30), Clamp01((u + v) * 0.5f + 0.5f));
        }
        return Rgb(236, 226, 210, Clamp01(1 - ring / 0.11f) * 1.5f);
    });
    TextStyle name;
    name.Face = FontFace::Bold;
    name.Size = 72;
    name.Tracking = 22;
    name.Top = Rgb(246, 240, 230);
    name.Bottom = Rgb(196, 180, 160);
    // The x is the screen's centre, 400, plus half the tracking of 22; the smaller line below
    // likewise uses 400 plus half of 8. Change the tracking and the x together.
    DrawText(c, name, "ORVEL", 411, 400, Align::Centre);
    TextStyle small;
    small.Face = FontFace::Regular;
    small.Size = 20;
    small.Tracking = 8;
    small.Top = small.Bottom = Rgb(170, 160, 150);
    DrawText(c, small, "PRESENTS", 404, 450, Align::Centre);
    return ToOpaque(c);
}

// ----- Name entry -------------------------------------------------------------------------------

namespace {

void DrawBlockBackground(Canvas& c) {
    const float w = float(c.Width()), h = float(c.Height());
    c.Shade([&](float x, float y) {
        const float d = SdRoundRect(x, y, 0.5f, 0.5f, w - 0.5f, h - 0.5f, 8);
        // The corners outside the rounded outline are painted black, not left empty, because the
        // blocks using this background are saved as opaque pictures.
        if (d > 0) return Rgb(0, 0, 0);
        if (d > -2) return Mix(Rgb(120, 150, 220), Rgb(30, 40, 80), Clamp01(y / h));
        return Mix(Rgb(30, 46, 96), Rgb(12, 18, 44), Clamp01(y / h));
    });
}

void DrawField(Canvas& c, float x0, float y0, float x1, float y1) {
    c.Shade(int(x0) - 1, int(y0) - 1, int(x1) + 2, int(y1) + 2, [&](float x, float y) {
        const float d = SdRoundRect(x, y, x0, y0, x1, y1, 5);
        if (d > 0) return Rgba{};
        if (d > -1.5f) return Rgb(110, 140, 210);
        // The gradient divides by the field's height, so y1 must be greater than y0.
        return Mix(Rgb(4, 6, 16), Rgb(16, 22, 44), Clamp01((y - y0) / (y1 - y0)));
    });
}

TextStyle BlockHeading() {
    TextStyle s;
    s.Face = FontFace::Bold;
    s.Size = 15;
    s.Tracking = 1;
    s.Top = Rgb(255, 236, 160);
    s.Bottom = Rgb(240, 170, 50);
    s.Outline = 1.2f;
    s.OutlineColour = Ink;
    return s;
}

} // namespace

TSurface PaintEnterNameBlock() {
    Canvas c(260, 76);
    DrawBlockBackground(c);
    DrawText(c, BlockHeading(), "ENTER YOUR NAME:", 22, 27);
    DrawField(c, 20, 40, 180, 70);
    // The label, size and text size match PaintEnterButton, so the lit picture covers this button
    // exactly when placed at 185, 44 in the block.
    DrawButton(c, 185, 44, 54, 24, "OK", ButtonLook::Normal, 13);
    return ToOpaque(c);
}

TSurface PaintChooseListBlock() {
    Canvas c(260, 26);
    DrawBlockBackground(c);
    DrawText(c, BlockHeading(), "OR CHOOSE FROM THE LIST:", 130, 18, Align::Centre);
    return ToOpaque(c);
}

TSurface PaintSavedNameBlock() {
    Canvas c(260, 46);
    DrawBlockBackground(c);
    DrawField(c, 20, 12, 182, 40);
    DrawButton(c, 193, 12, 47, 27, "X", ButtonLook::Normal, 14);
    return ToOpaque(c);
}

TSurface PaintEnterButton() {
    return PaintButton("OK", 54, 24, ButtonLook::Lit, 13);
}

TSurface PaintDeletePlayerButton() {
    Canvas c(58, 29);
    // The button sits 6 pixels in and 1 down within this picture, while the saved name block has
    // it at 193, 12. The picture therefore lines up when placed at 187, 11 in that block.
    DrawButton(c, 6, 1, 47, 27, "X", ButtonLook::Lit, 14);
    // A red warning glow: deleting is for good.
    c.Shade([](float x, float y) {
        // The same box as the button above, so the glow is a band 3 pixels wide just inside its
        // edge, laid over the button because it is drawn second.
        const float d = SdRoundRect(x, y, 6, 1, 53, 28, 9);
        return d < 0 && d > -3 ? Rgba{0.9f, 0.2f, 0.1f, 0.6f} : Rgba{};
    });
    return ToKeyed(c, KeyMagenta, Rgb(110, 56, 6));
}

// The two states differ in size: 94 by 26 when lit, 100 by 32 otherwise. The lit one needs an
// offset of 3 pixels each way to sit centred on the other.
TSurface PaintNameBackButton(bool lit) {
    if (lit) return PaintButton("BACK", 94, 26, ButtonLook::Lit, 14);
    Canvas c(100, 32, Rgb(0, 0, 0));
    DrawButton(c, 0, 0, 100, 32, "BACK", ButtonLook::Normal, 15);
    return ToOpaque(c);
}

TSurface PaintSavedNameLight() {
    // Slightly smaller than the field in PaintSavedNameBlock, which is 162 by 28, so the light
    // fits within it.
    Canvas c(157, 27);
    c.Shade([](float x, float y) {
        const float d = SdRoundRect(x, y, 0.5f, 0.5f, 156.5f, 26.5f, 5);
        if (d > 0) return Rgba{};
        return Mix(Rgb(150, 200, 255), Rgb(70, 120, 230), Clamp01(y / 27));
    });
    return ToKeyed(c, KeyMagenta, Rgb(70, 120, 230));
}

// ----- Level pack -------------------------------------------------------------------------------

TSurface PaintLevelPackButton(const std::string& label, bool lit) {
    // The same size, text size and normal look as the buttons painted into the level pack's
    // backdrop, so these pictures can replace them in place.
    return PaintButton(label, 112, 30, lit ? ButtonLook::Lit : ButtonLook::Normal, 15);
}

TSurface PaintCellLid(int side) {
    // The side is an unchecked index from 0 to 3: up, right, down, left.
    const Lid& lid = Lids[side];
    Canvas c(lid.Width, lid.Height);
    c.Shade([&](float x, float y) { return LidColour(x, y, lid); });
    return ToKeyed(c, KeyMagenta, Rgb(12, 14, 26));
}

TSurface PaintCellBorderMask() {
    // White over the cell's own opening and over its four diagonal neighbours' openings (they
    // may have opened already); black, the backdrop, over the ring where the lids slide away.
    TSurface s(196, 198, KeyBlack);
    // The neighbours lie 73 pixels away both across and down, like the cells on the screen. That
    // is 146 in the diamond's measure, so two radii of 48.5 leave a black band 49 wide between the
    // openings. The neighbours' diamonds run past the picture's border and are simply cut there.
    const float centres[5][2] = {{97, 99.5f}, {24, 26.5f}, {170, 26.5f}, {24, 172.5f}, {170, 172.5f}};
    for (int y = 0; y < 198; ++y)
        for (int x = 0; x < 196; ++x)
            for (const auto& ctr : centres)
                if (std::fabs(float(x) + 0.5f - ctr[0]) + std::fabs(float(y) + 0.5f - ctr[1]) <= 48.5f)
                    s.Row(y)[x] = KeyWhite;
    return s;
}

TSurface PaintStagePictures() {
    // Frames count from 0 but stages from 1, so frame 0 holds stage 1. Strip sets them side by
    // side, which makes the result 16 * 97 = 1552 pixels wide.
    return Strip(16, [](int f) {
        Canvas c(97, 96);
        c.Shade([&](float x, float y) { return StageColour(f + 1, x, y); }, 3);
        return ToKeyed(c, KeyMagenta, Rgb(10, 10, 24));
    });
}

TSurface PaintCellDigit(int digit) {
    Canvas c(41, 41);
    TextStyle s;
    s.Face = FontFace::Bold;
    s.Size = 34;
    s.Top = Rgb(255, 250, 220);
    s.Bottom = Rgb(250, 190, 50);
    s.Outline = 2.5f;
    s.OutlineColour = Rgb(24, 10, 2);
    s.GlowRadius = 3;
    s.GlowColour = Rgb(0, 0, 0, 0.8f);
    DrawTextCentred(c, s, std::to_string(digit), 0, 0, 41, 41);
    // Converted with alpha and not with a key colour: a key can only show or hide a pixel, while
    // the soft dark glow round the digit needs partial cover.
    return ToAlpha(c);
}

TSurface PaintLevelPackBackdrop() {
    const Mood& mood = PackMood();
    Canvas c(800, 600);
    PaintSky(c, mood);
    // Each cell: a bevelled frame round the opening, and the four lids at rest inside.
    for (const CellPoint& top : CellTops) {
        const float cx = float(top.X) + OpeningDx, cy = float(top.Y) + OpeningDy;
        // The box must contain the whole frame, which reaches 64 pixels from the centre: from
        // -61.5 to 66.5 across and from 4 to 132 down, relative to the top point.
        c.Shade(top.X - 72, top.Y - 4, top.X + 76, top.Y + 140, [&](float x, float y) {
            const float d = DiamondDistance(x, y, cx, cy, 1, 1); // pixels, L1
            // The frame starts one pixel inside the opening so that no gap shows at the seam.
            // There t is slightly negative, about -0.06, but the dark line below covers everything
            // under 0.06.
            if (d > 64 || d < OpeningR - 1) return Rgba{};
            const float t = (d - OpeningR) / (64 - OpeningR);
            const float light = (x - cx) + (y - cy) < 0 ? 0.3f : -0.3f;
            Rgba k = Mix(Lighten(mood.Accent, 0.1f), Darken(mood.Accent, 0.6f), t);
            k = light > 0 ? Lighten(k, light) : Darken(k, -light);
            if (t > 0.9f || t < 0.06f) k = Rgb(8, 8, 22);
            return k;
        });
        // Painted after the frame, because the lids reach slightly over its inner line. Each lands
        // at whole pixels, so a picture from PaintCellLid placed at the same offset matches it.
        for (const Lid& lid : Lids) {
            const float lx = float(top.X + lid.Dx), ly = float(top.Y + lid.Dy);
            c.Shade(int(lx), int(ly), int(lx) + lid.Width, int(ly) + lid.Height,
                    [&](float x, float y) { return LidColour(x - lx, y - ly, lid); });
        }
    }
    TextStyle title;
    title.Face = FontFace::BoldItalic;
    title.Size = 30;
    title.Top = Rgb(255, 246, 200);
    title.Bottom = Rgb(244, 170, 40);
    title.Outline = 2.5f;
    title.OutlineColour = Rgb(30, 12, 2);
    DrawText(c, title, "CHOOSE A STAGE", 32, 60);
    TextStyle label = PanelLabelStyle(mood, 15);
    // Centred at 88, the middle of the three buttons below: 32 + 112 / 2.
    DrawText(c, label, "DIFFICULTY", 88, 222, Align::Centre);
    DrawButton(c, 32, 237, 112, 30, "EASY", ButtonLook::Normal, 15);
    DrawButton(c, 32, 282, 112, 30, "NORMAL", ButtonLook::Normal, 15);
    DrawButton(c, 32, 326, 112, 30, "HARD", ButtonLook::Normal, 15);
    DrawButton(c, 675, 552, 112, 30, "BACK", ButtonLook::Normal, 15);
    TSurface s = ToOpaque(c);
    // The backdrop fills the opening cells' borders, which are keyed white: no white in it, and
    // no exact black, which the finished cells' copy could take as see-through.
    AvoidColour(s, KeyWhite, [](int, int) { return false; });
    AvoidColour(s, KeyBlack, [](int, int) { return false; });
    return s;
}

} // namespace picgen
