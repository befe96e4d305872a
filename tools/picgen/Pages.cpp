// The smaller pictures of the windows and screens: option controls, help pages and credits, the
// level-start hints, the cursors and the award cups.
#include "tools/picgen/Backdrop.h"
#include "tools/picgen/Lettering.h"
#include "tools/picgen/Painters.h"
#include "tools/picgen/Palette.h"
#include "tools/picgen/Shapes.h"
#include "tools/picgen/Windows.h"

namespace picgen {

namespace {

// Shared look of the plain texts. AccentText builds on it, so a change to the face or outline here
// also reaches the accent lines, while Heading sets its own values.
TextStyle BodyText(int size, FontFace face = FontFace::Bold) {
    TextStyle s;
    s.Face = face;
    s.Size = size;
    s.Top = TextLight;
    s.Bottom = Rgb(200, 212, 236);
    s.Outline = 1;
    s.OutlineColour = Ink;
    return s;
}

TextStyle Heading(int size) {
    TextStyle s;
    s.Face = FontFace::BoldItalic;
    s.Size = size;
    s.Top = Rgb(255, 246, 200);
    s.Bottom = Rgb(244, 172, 44);
    s.Outline = 2;
    s.OutlineColour = Rgb(30, 12, 2);
    return s;
}

// Replaces the two gradient colours alone; the bold face and the one-pixel Ink outline come from
// BodyText.
TextStyle AccentText(int size) {
    TextStyle s = BodyText(size);
    s.Top = Rgb(255, 232, 150);
    s.Bottom = Rgb(246, 190, 70);
    return s;
}

// A check box frame (the game draws the tick over it).
void DrawBoxFrame(Canvas& c, float x0, float y0, float x1, float y1) {
    // The shaded area reaches slightly past the box so that its edge is not cut. Rgba{} outside
    // the shape leaves the picture beneath as it was, which PaintHelpCheckBox needs to keep the
    // window's background around the frame.
    c.Shade(int(x0) - 1, int(y0) - 1, int(x1) + 2, int(y1) + 2, [&](float x, float y) {
        // The distance is negative inside the shape: above 0 is outside, 0 down to -2 is the
        // border, and anything deeper is the well.
        const float d = SdRoundRect(x, y, x0, y0, x1, y1, 4);
        if (d > 0) return Rgba{};
        if (d > -2) return Mix(Rgb(180, 200, 240), Rgb(80, 100, 150), Clamp01((y - y0) / (y1 - y0)));
        // The well goes from dark at the top to lighter at the bottom, the reverse of the border,
        // so the box looks sunken.
        return Mix(Rgb(6, 10, 24), Rgb(20, 28, 56), Clamp01((y - y0) / (y1 - y0)));
    });
}

// A slider's groove from x0 to x1 about the row's centre.
void DrawGroove(Canvas& c, float x0, float x1, float cy) {
    c.Shade(int(x0) - 2, int(cy) - 6, int(x1) + 3, int(cy) + 7, [&](float x, float y) {
        // The groove is 8 pixels high with a corner radius of 4, so both ends come out as half
        // circles.
        const float d = SdRoundRect(x, y, x0, cy - 4, x1, cy + 4, 4);
        if (d > 0) return Rgba{};
        if (d > -1.5f) return Rgb(120, 140, 190);
        return Mix(Rgb(4, 6, 16), Rgb(40, 60, 110), Clamp01((x - x0) / (x1 - x0)));
    });
}

// The tick mark: a bold gold check.
void DrawTick(Canvas& c, float ox, float oy, float scale) {
    // The three corners of the check, scaled from (ox, oy). For PaintCheckTick (2, 3, scale 1)
    // they are (8, 21), (16, 30) and (35, 8); with the 4.6 pixel reach of the stroke the tick ends
    // at x = 39.6, just inside the 40 pixel canvas.
    const float ax = ox + 6 * scale, ay = oy + 18 * scale, bx = ox + 14 * scale, by = oy + 27 * scale,
                qx = ox + 33 * scale, qy = oy + 5 * scale;
    c.Shade([&](float x, float y) {
        // Taking the nearer of the two strokes joins them at the bend without a seam. Gold fills
        // the first 3 pixels from the line and the dark rim the next 1.6, both times the scale.
        const float d = std::min(SdSegment(x, y, ax, ay, bx, by), SdSegment(x, y, bx, by, qx, qy));
        if (d > 4.6f * scale) return Rgba{};
        if (d > 3.0f * scale) return Rgb(30, 14, 2);
        return Mix(Rgb(255, 244, 170), Rgb(236, 150, 20), Clamp01((y - oy) / (30 * scale)));
    });
}

// The arrow, tip at (tx, ty).
float ArrowDistance(float x, float y, float tx, float ty, float s) {
    // Corners of the outline as offsets from the tip, in order around the shape; the edge loop
    // joins neighbours, so the order matters.
    const float pts[7][2] = {{0, 0},      {0, 19},       {4.6f, 14.8f}, {8, 22.5f},
                             {11.4f, 21}, {8.2f, 13.6f}, {14, 13.6f}};
    bool inside = false;
    float best = 1e9f;
    // j trails i by one and starts at the last corner, so the first pass handles the edge that
    // closes the outline.
    for (int i = 0, j = 6; i < 7; j = i++) {
        const float xi = tx + pts[i][0] * s, yi = ty + pts[i][1] * s, xj = tx + pts[j][0] * s,
                    yj = ty + pts[j][1] * s;
        // Even-odd test: each edge crossed by a horizontal ray from the point flips the state. The
        // comparison of the two heights comes first and skips level edges, such as the one between
        // the corners at 13.6, so the division never sees yj equal to yi.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
        best = std::min(best, SdSegment(x, y, xi, yi, xj, yj));
    }
    return inside ? -best : best;
}

void DrawArrow(Canvas& c, float tx, float ty, Rgba fillTop, Rgba fillBottom, Rgba edge) {
    c.Shade([&](float x, float y) {
        // At 1.05 the arrow is about 14.7 pixels wide and 23.6 high. PaintCursorArrow repeats this
        // factor for its shadow, so the two must change together.
        const float d = ArrowDistance(x, y, tx, ty, 1.05f);
        if (d > 1.2f) return Rgba{};
        // The rim spans 1.2 pixels outside the outline to 0.4 inside, so the drawn arrow is a
        // little larger than the polygon.
        if (d > -0.4f) return edge;
        return Mix(fillTop, fillBottom, Clamp01((y - ty) / 22));
    });
}

} // namespace

TSurface PaintCheckTick() {
    Canvas c(40, 38);
    DrawTick(c, 2, 3, 1.0f);
    return ToAlpha(c);
}

TSurface PaintSliderKnob() {
    Canvas c(16, 40);
    c.Shade([](float x, float y) {
        const float d = SdRoundRect(x, y, 1.5f, 2, 14.5f, 38, 5);
        if (d > 0) return Rgba{};
        if (d > -1.5f) return Rgb(60, 30, 4);
        // u runs from -1 at the left side of the knob to 1 at the right, and the next line turns
        // that into a 0 to 1 blend from light to dark gold.
        const float u = (x - 8) / 6.5f;
        Rgba k = Mix(Rgb(255, 240, 170), Rgb(220, 140, 20), Clamp01(u * 0.5f + 0.5f));
        // Three darkened grip lines, at heights 16, 20 and 24, with the middle one slightly
        // thicker.
        if (std::fabs(y - 20) < 1 || std::fabs(y - 16) < 0.8f || std::fabs(y - 24) < 0.8f)
            k = Darken(k, 0.35f);
        return k;
    });
    return ToAlpha(c);
}

TSurface PaintHelpCheckBox(bool ticked) {
    // Fully opaque over the help window's own background at (42, 446), so that the two states
    // can be drawn over each other.
    static const TSurface window = PaintHelpWindow();
    // The window is painted on the first call and kept, so the second state reuses it. The copied
    // area ends at x = 80 and y = 480, and the help window must be at least that large.
    Canvas c(38, 34);
    for (int y = 0; y < 34; ++y)
        for (int x = 0; x < 38; ++x) {
            const TPixel p = window.Row(446 + y)[42 + x];
            c.At(x, y) = Rgb(PixelR(p), PixelG(p), PixelB(p));
        }
    DrawBoxFrame(c, 7, 6, 31, 28);
    // At scale 0.85 the tick reaches about x = 36, past the right side of the box at 31 but still
    // inside the 38 pixel canvas.
    if (ticked) DrawTick(c, 4, 0, 0.85f);
    TSurface s = ToAlpha(c);
    AvoidColour(s, KeyWhite, [](int, int) { return false; });
    return s;
}

TSurface PaintHelpCaption(const std::string& text) {
    Canvas c(300, 40);
    TextStyle s = BodyText(13);
    // The text starts at x = 22, so 274 pixels of it end at 296 and leave 4 free on the right.
    // Longer captions shrink a size at a time down to 9, and at 9 they are drawn whatever their
    // width.
    while (s.Size > 9 && float(TextWidth(s, text)) > 274)
        --s.Size;
    DrawText(c, s, text, 22, 28);
    return ToAlpha(c);
}

// Page 1 holds the screen and sound settings and returns early; any other number gives the shorter
// control page.
TSurface PaintOptionsPage(int page) {
    if (page == 1) {
        Canvas c(240, 190);
        DrawBoxFrame(c, 39, 7, 64, 30);
        DrawText(c, BodyText(15), "Full screen", 74, 24);
        TextStyle label = BodyText(14);
        DrawText(c, label, "Music", 4, 78);
        // Both sliders share the span from 100 to 222, so equal settings line up under each other.
        DrawGroove(c, 100, 222, 73);
        DrawText(c, label, "Sound", 4, 116);
        DrawText(c, label, "effects", 4, 132);
        DrawGroove(c, 100, 222, 119);
        DrawText(c, label, "Colour depth", 4, 177);
        // The depth button: the game writes the depth in its middle.
        c.Shade(165, 159, 227, 184, [](float x, float y) {
            const float d = SdRoundRect(x, y, 167, 161, 225, 182, 6);
            if (d > 0) return Rgba{};
            if (d > -1.5f) return Rgb(140, 170, 230);
            return Mix(Rgb(30, 50, 100), Rgb(14, 22, 50), Clamp01((y - 161) / 21));
        });
        return ToAlpha(c);
    }
    Canvas c(240, 120);
    DrawText(c, Heading(18), "Control", 8, 26);
    DrawBoxFrame(c, 46, 49, 71, 72);
    DrawText(c, BodyText(15), "Keyboard", 82, 66);
    DrawBoxFrame(c, 46, 81, 71, 104);
    DrawText(c, BodyText(15), "Mouse", 82, 98);
    return ToAlpha(c);
}

TSurface PaintHelpPage(int page) {
    Canvas c(644, 368);
    const TextStyle title = Heading(24);
    // Page 2 has two columns of text above its stages and uses smaller type to fit them.
    const TextStyle body = BodyText(page == 0 ? 13 : page == 2 ? 12 : 14);
    const TextStyle accent = AccentText(page == 2 ? 13 : 14);
    // Soft dark stages behind the examples frame them.
    auto stage = [&](float x0, float y0, float x1, float y1) {
        // Rim and fill are partly transparent, so the window behind the page still shows through a
        // stage.
        c.Shade(int(x0) - 2, int(y0) - 2, int(x1) + 3, int(y1) + 3, [&](float x, float y) {
            const float d = SdRoundRect(x, y, x0, y0, x1, y1, 10);
            if (d > 0) return Rgba{};
            if (d > -1.5f) return Rgb(110, 140, 210, 0.6f);
            return Rgb(4, 8, 20, 0.45f);
        });
    };
    // Draws one item and moves top to where the next one starts, so successive calls stack by
    // themselves however many lines each text wraps to.
    auto bullet = [&](float x, float& top, float right, const std::string& text, const TextStyle& s) {
        c.Shade(int(x) - 1, int(top) + 2, int(x) + 10, int(top) + 14, [&](float px, float py) {
            return DiamondDistance(px, py, x + 4, top + 8, 4, 5) <= 1 ? Rgb(250, 200, 70) : Rgba{};
        });
        // The text is indented 14 pixels to clear the diamond, and the gap after it is 0.55 of the
        // type size, about 7 pixels at size 13.
        top = DrawParagraph(c, s, text, x + 14, top, right, Align::Left, 1.22f) + float(s.Size) * 0.55f;
    };
    if (page == 0) {
        DrawText(c, title, "HOW TO PLAY", 476, 34, Align::Centre);
        stage(79, 52, 299, 352);
        float top = 56;
        bullet(312, top, 636,
               "Figures of three rhombs fall into the diamond. Steer them, turn them, drop them.", body);
        bullet(312, top, 636,
               "Line up 3 or more rhombs of one colour in a row, a column or a diagonal to destroy them.",
               body);
        bullet(312, top, 636, "Destroy every goal rhomb (the ones with the gold ring) to complete the level.",
               body);
        bullet(312, top, 636, "Bombs blow up their neighbours and set off other bombs.", body);
        bullet(312, top, 636, "Armoured rhombs need two hits; stone rhombs never break.", body);
        TextStyle keys = BodyText(12);
        // Equal top and bottom colours turn the gradient into one flat tone.
        keys.Top = keys.Bottom = Rgb(206, 218, 242);
        top = DrawParagraph(c, accent, "Keyboard", 312, top, 636) + 6;
        top = DrawParagraph(c, keys,
                            "Left/Right move - Up turns - Down drops faster - Space pauses - Esc: game menu",
                            312, top, 636) +
              8;
        top = DrawParagraph(c, accent, "Mouse", 312, top, 636) + 6;
        DrawParagraph(c, keys, "Move to steer - right button turns - hold the left button to drop faster",
                      312, top, 636);
    } else if (page == 1) {
        DrawText(c, title, "SPECIAL RHOMBS", 322, 34, Align::Centre);
        // The large stage starts at x = 370 and the texts beside it stop at 350 or 356; the saw
        // disk text starts at 130, clear of the small stage that ends at 118. Moving a stage means
        // moving those limits too.
        stage(370, 97, 586, 352);
        stage(30, 248, 118, 331);
        DrawParagraph(c, accent, "CLONER", 14, 60, 350);
        DrawParagraph(
            c, body,
            "When a cloner lands it paints every neighbour in its own colour - one rhomb can turn a "
            "whole cluster into a run. Watch its crystal core pulse as it falls.",
            14, 84, 350, Align::Left, 1.3f);
        DrawParagraph(c, accent, "SAW DISK", 130, 244, 356);
        DrawParagraph(
            c, body,
            "A super rhomb does not land: its saw disk cuts straight down through everything below it, "
            "to the bottom of the board.",
            130, 268, 356, Align::Left, 1.3f);
    } else if (page == 2) {
        DrawText(c, title, "CHAMELEON RHOMBS", 322, 34, Align::Centre);
        stage(96, 132, 240, 352);
        stage(406, 132, 568, 352);
        DrawParagraph(c, accent, "CHAMELEON RHOMB", 98, 56, 356);
        DrawParagraph(
            c, body,
            "Takes the colour of the rhomb below and joins its vertical line. Only the bottom of the board "
            "(or a stone rhomb) destroys it.",
            98, 76, 356, Align::Left, 1.2f);
        DrawParagraph(c, accent, "CHAMELEON BOMB", 408, 56, 640);
        DrawParagraph(
            c, body, "The same, and when its column line goes off it blasts the two rhombs diagonally below.",
            408, 76, 640, Align::Left, 1.2f);
        TextStyle note = BodyText(12, FontFace::Regular);
        note.Top = note.Bottom = Rgb(190, 206, 236);
        // The note fits between the two stages, which leave x = 240 to 406 free.
        DrawParagraph(c, note, "Give them a colour to copy, then complete the column.", 252, 200, 398,
                      Align::Centre, 1.3f);
    } else {
        DrawVeltrixWordmark(c, 322, 86, 54);
        const std::pair<const char*, const char*> lines[] = {
            {"Game design and programming", "the Veltrix team"},
            {"Pictures", "painted by our own procedural generator"},
            {"Music and sound", "the Veltrix team"},
        };
        // The rows start at 140, 202 and 264, so the last name is drawn at 286 and leaves room for
        // the closing line at 340. A fourth row would run into it.
        float y = 140;
        for (auto [role, who] : lines) {
            DrawText(c, accent, role, 322, y, Align::Centre);
            DrawText(c, body, who, 322, y + 22, Align::Centre);
            y += 62;
        }
        DrawText(c, Heading(22), "Thank you for playing!", 322, 340, Align::Centre);
    }
    TSurface s = ToAlpha(c);
    AvoidColour(s, KeyWhite, [](int, int) { return false; });
    return s;
}

TSurface PaintCursorArrow(bool hover) {
    Canvas c(32, 32);
    // A soft shadow, then the arrow; its tip is at (14, 4).
    c.Shade([](float x, float y) {
        // The shadow is the same shape, moved 2 pixels right and 2.5 down from the arrow.
        const float d = ArrowDistance(x, y, 16, 6.5f, 1.05f);
        // Opacity is 0.45 from one pixel inside the outline inwards and falls to nothing 2 pixels
        // outside it; at d = 0.5 it is half that, 0.225.
        return Rgba{0, 0, 0, Clamp01(1 - (d + 1) / 3) * 0.45f};
    });
    if (hover)
        DrawArrow(c, 14, 4, Rgb(255, 248, 200), Rgb(246, 186, 50), Rgb(40, 18, 2));
    else
        DrawArrow(c, 14, 4, Rgb(40, 56, 100), Rgb(10, 16, 36), Rgb(210, 224, 250));
    return ToAlpha(c);
}

TSurface PaintMouseCursor() {
    Canvas c(32, 32);
    // With the tip this close to the corner, the part of the rim above and to the left of it falls
    // off the canvas.
    DrawArrow(c, 0.5f, 0.5f, Rgb(250, 246, 220), Rgb(240, 196, 90), Rgb(30, 16, 4));
    // The colour passed here is the arrow's own edge colour; keep the two equal.
    return ToKeyed(c, KeyMagenta, Rgb(30, 16, 4));
}

TSurface PaintMouseCursorShadow() {
    Canvas c(32, 34);
    // A solid dark arrow, not a fading one, because a colour key cannot hold partial transparency.
    // It lies 2.5 pixels right of and 3.5 below the arrow of PaintMouseCursor.
    DrawArrow(c, 3, 4, Rgb(0, 0, 0), Rgb(10, 10, 14), Rgb(10, 10, 14));
    return ToKeyed(c, KeyMagenta, Rgb(10, 10, 14));
}

TSurface PaintCup(int kind) {
    // Kinds 1..4 small cups, 5..8 large ones, in blue, green, yellow and red.
    static const int colours[4] = {2, 3, 4, 1};
    // The colour repeats every four kinds: kind 6 gives index 1, which is colour 3, green, and
    // counts as large. Kinds start at 1, since 0 would index before the table.
    const GemColours& g = Gem(colours[(kind - 1) % 4]);
    const bool large = kind > 4;
    const int w = large ? 70 : 40, h = large ? 50 : 40;
    Canvas c(w, h);
    const float cx = float(w) / 2;
    // Heights scale with s, 1 for small cups and 1.25 for large ones, while the bowl's width is
    // set separately because the large canvas is wider in proportion.
    const float s = float(h) / 40;
    const float bowlW = large ? 15.5f : 11.5f, bowlTop = 3 * s, bowlBottom = 22 * s;
    auto metal = [&](float x, float u) {
        Rgba k = Mix(g.Light, g.Dark, Clamp01(u * 0.5f + 0.5f));
        // A pale streak centred left of the middle at u = -0.45; it fades out by -0.6 and -0.3 and
        // is at most 70 percent strong.
        k = Mix(k, Rgb(250, 250, 244), Clamp01(1 - std::fabs(u + 0.45f) / 0.15f) * 0.7f);
        (void)x;
        return k;
    };
    c.Shade([&](float x, float y) {
        // The bowl: a rounded cone.
        if (y >= bowlTop && y <= bowlBottom) {
            const float t = (y - bowlTop) / (bowlBottom - bowlTop);
            // The half width shrinks from bowlW at the rim to about 0.39 of it at the bottom, 11.5
            // to 4.5 on a small cup. The factor 0.85 keeps it above zero, so the division by half
            // below is sound.
            const float half = bowlW * std::sqrt(1 - t * t * 0.85f);
            if (std::fabs(x - cx) <= half) {
                Rgba k = metal(x, (x - cx) / half);
                if (y < bowlTop + 2) k = Lighten(k, 0.35f);
                return k;
            }
        }
        // Handles: rings either side.
        const float hx = bowlW + (large ? 5.5f : 3.5f);
        for (float side : {-1.0f, 1.0f}) {
            // Distance from a ring of radius 5 * s. Dividing x by 1.6 stretches the ring sideways
            // on large cups.
            const float d = std::fabs(
                Length((x - (cx + side * (hx - 3))) / (large ? 1.6f : 1.0f), y - (bowlTop + 7 * s)) - 5 * s);
            // Keeps only the outer part of each ring. The bowl is tested earlier and returns
            // first, so it covers the handle where they overlap.
            if (d < 1.3f * s && (x - cx) * side > bowlW - 2) return Mix(g.Base, g.Dark, 0.3f);
        }
        // Stem and foot.
        if (y > bowlBottom && y < 30 * s && std::fabs(x - cx) < 2.5f * s)
            return metal(x, (x - cx) / (2.5f * s));
        if (y >= 30 * s && y <= 37 * s) {
            // The foot widens downwards from 60 percent to its full half width, 5.4 to 9 pixels on
            // a small cup.
            const float half = (large ? 13 : 9) * s * (0.6f + 0.4f * (y - 30 * s) / (7 * s));
            if (std::fabs(x - cx) <= half) return metal(x, (x - cx) / half);
        }
        return Rgba{};
    });
    // A star on the bowl for the large cups.
    if (large) {
        c.Shade([&](float x, float y) {
            const float a = AngleOf(x, y, cx, 12 * s);
            // Splits the circle into five sectors with a boundary at 1.5 Pi. The added 4 Pi is
            // exactly ten sectors, so it shifts the value without changing the fraction used
            // below.
            const float sector = (a - 1.5f * Pi + 4 * Pi) / (2 * Pi / 5);
            const float tri = std::fabs(sector - std::floor(sector) - 0.5f) * 2;
            // tri is 1 on a sector boundary and 0 midway, so the edge swings between 6.4 pixels at
            // the points and 2.6 in the notches.
            const float edge = 2.6f + 3.8f * std::pow(tri, 1.6f);
            return Length(x - cx, y - 12 * s) <= edge ? Rgb(255, 240, 170) : Rgba{};
        });
    }
    TSurface out = ToAlpha(c);
    AvoidColour(out, KeyWhite, [](int, int) { return false; });
    return out;
}

TSurface PaintHint(int which) {
    // Any number other than 1 gives the second, taller hint.
    const bool first = which == 1;
    const int w = first ? 330 : 320, h = first ? 90 : 170;
    Canvas c(w, h);
    const float bodyBottom = float(h) - 10;
    // The box, with a pointer at the cell it talks about.
    const float px = first ? 108 : 14;
    c.Shade([&](float x, float y) {
        float d = SdRoundRect(x, y, 1, 1, float(w) - 1, bodyBottom, 10);
        // The pointer: a small triangle below the box.
        const float tip = float(h) - 0.5f;
        if (y > bodyBottom - 2 && y < tip) {
            // The pointer's half width falls from 9, two pixels above the bottom of the box, to 0
            // at the tip.
            const float half = 9 * (tip - y) / (tip - bodyBottom + 2);
            // A depth of -3 lies past the 2.5 pixel gold rim, so the pointer takes the fill colour
            // and opens a gap in the rim where it meets the box.
            if (std::fabs(x - px) < half) d = -3;
        }
        if (d > 0) return Rgba{};
        if (d > -2.5f) return Rgb(250, 200, 70);
        return Mix(Rgb(30, 48, 100), Rgb(12, 20, 48), Clamp01(y / float(h)));
    });
    TextStyle body = BodyText(12);
    TextStyle accent = AccentText(13);
    if (first) {
        DrawParagraph(c, accent,
                      "Destroy every goal rhomb to finish the level - the glowing one is a goal rhomb.", 12,
                      5, 318, Align::Left, 1.15f);
        // The start at 41 is fixed and does not follow from the paragraph above, so a longer first
        // text needs it moved.
        DrawParagraph(c, body, "Line up 3 or more of one colour to destroy them.", 12, 41, 318);
        TextStyle small = BodyText(11, FontFace::Regular);
        DrawText(c, small, "Press any key or click to start.", 318, 75, Align::Right);
    } else {
        DrawParagraph(c, accent, "NEW: CHAMELEON RHOMBS - like the glowing one.", 10, 8, 310, Align::Left,
                      1.15f);
        // The demo window, where the game plays its example: no text in it.
        c.Shade(90, 50, 224, 162, [](float x, float y) {
            const float d = SdRoundRect(x, y, 92, 52, 222, 160, 6);
            if (d > 0) return Rgba{};
            if (d > -1.5f) return Rgb(100, 130, 200);
            return Rgb(4, 8, 20);
        });
        TextStyle side = BodyText(10, FontFace::Regular);
        // The side texts keep to x = 228 to 314 and 8 to 86, clear of the demo window between 92
        // and 222.
        DrawParagraph(c, side, "They take the colour of the rhomb below them and count in vertical lines.",
                      228, 54, 314, Align::Left, 1.15f);
        DrawParagraph(c, side, "Only the bottom of the board destroys them.", 8, 56, 86, Align::Left, 1.15f);
        DrawParagraph(c, side, "Press any key or click.", 8, 128, 86, Align::Left, 1.15f);
    }
    // The colour passed here is the lower end of the box's gradient; keep the two equal.
    return ToKeyed(c, KeyMagenta, Rgb(12, 20, 48));
}

} // namespace picgen
