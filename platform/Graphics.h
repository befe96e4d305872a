// Software drawing layer: 32-bit surfaces, image-list items and the blits the game draws with.
//
// Every surface holds 0xAARRGGBB pixels. Opaque pictures carry alpha 255; PNG pictures keep their
// per-pixel alpha. All draws clip to the target; a draw into an empty rectangle draws nothing;
// frame numbers are clamped to the item's strip, alphas and weights to 0..255, and angles (in
// 1/256 turns, growing clockwise on screen) are taken modulo 256. Drawing from a surface or item
// that holds no picture throws GraphicsError; drawing into an empty surface draws nothing.
//
// Colour keys compare red, green and blue only. Blends are round((s * a + d * (255 - a)) / 255)
// per channel, additive draws d + round(s * w / 255) saturating at 255, and stretched or rotated
// draws take the source pixel under each destination pixel's centre.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

using TPixel = std::uint32_t;

// Delphi-style colour value $00BBGGRR, as the game's colour constants are written.
using TColor = std::uint32_t;

constexpr TPixel MakePixel(int r, int g, int b, int a = 255) {
    return (TPixel(a & 255) << 24) | (TPixel(r & 255) << 16) | (TPixel(g & 255) << 8) | TPixel(b & 255);
}
// The one conversion from a $00BBGGRR colour to an opaque pixel.
constexpr TPixel ColorToPixel(TColor c) {
    return MakePixel(c & 255, (c >> 8) & 255, (c >> 16) & 255);
}
constexpr int PixelR(TPixel p) {
    return int((p >> 16) & 255);
}
constexpr int PixelG(TPixel p) {
    return int((p >> 8) & 255);
}
constexpr int PixelB(TPixel p) {
    return int(p & 255);
}
constexpr int PixelA(TPixel p) {
    return int((p >> 24) & 255);
}

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Left/Top inclusive, Right/Bottom exclusive, as the old platform's rectangles.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool Empty() const { return Right <= Left || Bottom <= Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};
inline TRect Bounds(int x, int y, int w, int h) {
    return {x, y, x + w, y + h};
}

// A failure the caller's "log and carry on" path catches: a missing item, an absent surface.
struct GraphicsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class TSurface {
  public:
    TSurface() = default;
    TSurface(int width, int height, TPixel fill = MakePixel(0, 0, 0));

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }
    void SetSize(int width, int height, TPixel fill = MakePixel(0, 0, 0));
    TRect ClientRect() const { return {0, 0, width_, height_}; }

    TPixel* Row(int y) { return pixels_.data() + std::size_t(y) * std::size_t(width_); }
    const TPixel* Row(int y) const { return pixels_.data() + std::size_t(y) * std::size_t(width_); }
    std::vector<TPixel>& Pixels() { return pixels_; }
    const std::vector<TPixel>& Pixels() const { return pixels_; }

    // Lock + pixel write: clipped single-pixel access.
    TPixel Pixel(int x, int y) const;
    void PutPixel(int x, int y, TPixel p);

    // The surface's own colour key, used when it is copied "with key".
    TPixel TransparentColor = MakePixel(0, 0, 0);

    void Fill(TPixel p);
    void FillRect(const TRect& r, TPixel p);
    // Blend a colour over a rectangle with weight alpha (0..255).
    void FillRectAlpha(const TRect& r, TPixel p, int alpha);

    // Surface copy at (x, y) of the source's srcRect (whole source when omitted), with or
    // without the source's colour key.
    void Draw(int x, int y, const TSurface& src, bool transparent);
    void Draw(int x, int y, const TRect& srcRect, const TSurface& src, bool transparent);
    // Straight-alpha composite of a picture with per-pixel alpha (PNG pictures), at its size or
    // stretched into a rectangle.
    void DrawAlphaPicture(int x, int y, const TSurface& src);
    void DrawAlphaPicture(const TRect& dest, const TSurface& src);
    // The whole source stretched into dest and blended with weight alpha (0..255), no key.
    void DrawAlpha(const TRect& dest, const TSurface& src, int alpha);

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<TPixel> pixels_;
};

// The bitmap brightness operation with a negative amount: every colour channel c becomes
// c - (c * amount) div 256; alpha stays.
void Darken(TSurface& picture, int amount);

// One picture of an image list: a strip of equally sized frames (left to right, then top to
// bottom) with an optional colour key.
class TImageItem {
  public:
    TSurface Picture;
    int PatternWidth = 0;  // 0: the whole picture's width
    int PatternHeight = 0; // 0: the whole picture's height
    bool Transparent = true;
    TPixel TransparentColor = MakePixel(0, 0, 0);
    std::string Name;

    int FrameWidth() const;
    int FrameHeight() const;
    int PatternCount() const;
    TRect FrameRect(int frame) const; // frame clamped to the strip

    // Plain keyed draw of one frame, top-left at (x, y).
    void Draw(TSurface& dest, int x, int y, int frame) const;
    // Frame stretched into dest, blended with weight alpha.
    void DrawAlpha(TSurface& dest, const TRect& r, int frame, int alpha) const;
    // Frame stretched into dest, added (saturating) with weight.
    void DrawAdd(TSurface& dest, const TRect& r, int frame, int weight) const;
    // Frame rotated by angle (1/256 turns, clockwise), centred on (cx, cy), scaled to w x h.
    void DrawRotate(TSurface& dest, int cx, int cy, int w, int h, int frame, double angle) const;
    void DrawRotateAlpha(TSurface& dest, int cx, int cy, int w, int h, int frame, double angle,
                         int alpha) const;
    void DrawRotateAdd(TSurface& dest, int cx, int cy, int w, int h, int frame, double angle,
                       int weight) const;
    // Frame stretched into dest, plain (keyed) copy.
    void StretchDraw(TSurface& dest, const TRect& r, int frame) const;
    // Plain keyed draw of the part srcRect of the picture (clipped to it), top-left at (x, y).
    void DrawPart(TSurface& dest, int x, int y, const TRect& srcRect) const;

  private:
    void RequirePicture() const;
};

// An indexed container of items; an index outside it throws GraphicsError.
class TImageList {
  public:
    std::vector<TImageItem> Items;

    TImageItem& operator[](int index);
    const TImageItem& operator[](int index) const;
    int Count() const { return int(Items.size()); }
    void Resize(int count) { Items.resize(std::size_t(count)); }
};

// Device-independent bitmap decoded from BMP bytes; pixels are always held as 32-bit.
class TDIB {
  public:
    TSurface Surface;
    int BitCount = 0; // the file's own depth: 8, 24 or 32

    int Width() const { return Surface.Width(); }
    int Height() const { return Surface.Height(); }
    // Throws GraphicsError on a malformed or unsupported bitmap.
    void LoadFromBmpBytes(const std::vector<std::uint8_t>& bytes);
    void LoadFromFile(const std::string& path);
    std::vector<std::uint8_t> SaveToBmpBytes() const; // 24-bit bottom-up
};

// PNG pictures with per-pixel alpha, through libpng. Throws GraphicsError on failure.
TSurface LoadPngBytes(const std::vector<std::uint8_t>& bytes);
TSurface LoadPngFile(const std::string& path);
std::vector<std::uint8_t> EncodePng(const TSurface& s);
void SavePng(const TSurface& s, const std::string& path);
