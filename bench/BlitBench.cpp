// One game-like frame of drawing, through our layer and through SDL2's software blitter on the
// same work: a full 800 x 600 background copy, 300 keyed 36 x 36 sprite frames, 40 additive flares
// stretched to 72 x 72, 40 rotated 36 x 36 sprites and 20 alpha draws into rectangles.
// SDL2 has no rotating blit, so it gets the rotated sprites as copies turned once, beforehand.
//
// BM_FrameRatio runs both frames alternately and reports veltrix_us, sdl_us and their ratio;
// BM_RoleVeltrix and BM_RoleSdl2 time each kind of work alone.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/Graphics.h"

namespace {

// Builds one set of pictures and draw positions, converts the pictures to SDL surfaces, and times
// the same draw lists through both layers. TheScene holds the shared read-only data, and SdlScene
// derives its surfaces from it, so both sides start from the same pixels, positions and weights. A
// role number selects the work in OurRole and SdlRole, and the two frame functions run the roles
// in enum order, background first. SdlScene is built ahead of the timed loops, so conversion and
// the turning of sprites stay out of the SDL figures.
constexpr int FrameW = 800, FrameH = 600;
constexpr int SpriteSize = 36, SpriteFrames = 10, FlareSource = 64, FlareSize = 72, AlphaSize = 54;
constexpr int Sprites = 300, Flares = 40, Rotated = 40, AlphaDraws = 20;

// x and y are the top left corner, except for rotated sprites, where they are the centre.
// Placements yields frame 0 to 9, weight 40 to 255, which fits SDL's 8-bit alpha, and whole angles
// from 0 to 255.
struct Placement {
    int x, y, frame, weight;
    double angle;
};

// Deterministic positions that also cross the frame's edges.
std::vector<Placement> Placements(int count, unsigned seed) {
    std::vector<Placement> out;
    unsigned s = seed;
    auto next = [&s](int n) {
        // Unsigned arithmetic wraps, so the sequence is the same on each run. The low bits of such
        // a generator repeat quickly, hence the shift by 8 before the remainder.
        s = s * 1103515245u + 12345u;
        return int((s >> 8) % unsigned(n));
    };
    // The braces fix the evaluation order left to right, so each field gets the same draw from the
    // sequence under any compiler. x runs from -30 to 829: at -30 a 36-pixel sprite shows only its
    // last 6 columns.
    for (int i = 0; i < count; ++i)
        out.push_back({next(FrameW + 60) - 30, next(FrameH + 60) - 30, next(SpriteFrames), 40 + next(216),
                       double(next(256))});
    return out;
}

// A strip of rhomb-like sprites: a diamond of colour on the black key.
TSurface SpriteStrip() {
    TSurface s(SpriteSize * SpriteFrames, SpriteSize);
    for (int f = 0; f < SpriteFrames; ++f)
        for (int y = 0; y < SpriteSize; ++y)
            for (int x = 0; x < SpriteSize; ++x) {
                // Doubled coordinates put the centre between pixels 17 and 18. In row 17 the
                // distance is 36 at x = 0 and 34 at x = 1, so the diamond spans x = 1 to 34 and
                // never touches the neighbouring frame. Blue is at least 90, so no diamond pixel
                // equals the black key.
                const int d = std::abs(2 * x + 1 - SpriteSize) + std::abs(2 * y + 1 - SpriteSize);
                if (d < SpriteSize)
                    s.PutPixel(f * SpriteSize + x, y, MakePixel(40 + f * 20, 255 - d * 4, 90 + x));
            }
    return s;
}

TSurface FlarePicture() {
    TSurface s(FlareSource, FlareSource);
    for (int y = 0; y < FlareSource; ++y)
        for (int x = 0; x < FlareSource; ++x) {
            // The centre lies between pixels 31 and 32. Brightness falls with the square of the
            // distance left: r = 0.5 gives 63, and the borders reach 0, so adding the square
            // picture leaves no visible edge.
            const double r = std::hypot(x - 31.5, y - 31.5) / 32.0;
            const int v = r >= 1 ? 0 : int(255 * (1 - r) * (1 - r));
            s.PutPixel(x, y, MakePixel(v, v * 3 / 4, v / 2));
        }
    return s;
}

TSurface Background() {
    TSurface s(FrameW, FrameH);
    for (int y = 0; y < FrameH; ++y)
        for (int x = 0; x < FrameW; ++x)
            s.PutPixel(x, y, MakePixel(x & 255, y & 255, (x ^ y) & 255));
    return s;
}

struct Scene {
    TSurface background = Background();
    TImageItem sprites, flare;
    // A different seed for each list keeps the roles from sharing positions.
    std::vector<Placement> spriteAt = Placements(Sprites, 1), flareAt = Placements(Flares, 2),
                           rotatedAt = Placements(Rotated, 3), alphaAt = Placements(AlphaDraws, 4);
    Scene() {
        sprites.Picture = SpriteStrip();
        // Cuts the strip into square patterns, so that a placement's frame number selects one
        // diamond.
        sprites.PatternWidth = sprites.PatternHeight = SpriteSize;
        flare.Picture = FlarePicture();
    }
};

const Scene& TheScene() {
    // Built on the first call and shared by every later one; being const, no benchmark can alter
    // another's input.
    static const Scene scene;
    return scene;
}

// The frame's five kinds of work, each also timed on its own.
enum Role { RoleBackground, RoleSprites, RoleFlares, RoleRotated, RoleAlphaRects, RoleCount };
// Indexed by Role, so the order must follow the enum. A new role also needs its own case in
// OurRole and SdlRole, or it falls into their default branch and is timed as alpha draws.
constexpr const char* RoleNames[RoleCount] = {"background", "keyed_sprites", "additive_flares",
                                              "rotated_sprites", "alpha_rects"};

void OurRole(TSurface& frame, int role) {
    const Scene& sc = TheScene();
    switch (role) {
    case RoleBackground:
        frame.Draw(0, 0, sc.background, false);
        break;
    case RoleSprites:
        for (const Placement& p : sc.spriteAt)
            sc.sprites.Draw(frame, p.x, p.y, p.frame);
        break;
    case RoleFlares:
        for (const Placement& p : sc.flareAt)
            sc.flare.DrawAdd(frame, Bounds(p.x, p.y, FlareSize, FlareSize), 0, p.weight);
        break;
    case RoleRotated:
        for (const Placement& p : sc.rotatedAt)
            sc.sprites.DrawRotate(frame, p.x, p.y, SpriteSize, SpriteSize, p.frame, p.angle);
        break;
    default:
        for (const Placement& p : sc.alphaAt)
            sc.sprites.DrawAlpha(frame, Bounds(p.x, p.y, AlphaSize, AlphaSize), p.frame, p.weight);
    }
}

// The background covers the whole frame first; without it the additive flares would pile up from
// one iteration to the next.
void OurFrame(TSurface& frame) {
    for (int role = 0; role < RoleCount; ++role)
        OurRole(frame, role);
}

// ----- The same frame through SDL2 -------------------------------------------------------------

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SdlSurface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Copies raw pixels, which relies on TPixel having the 32-bit ARGB8888 layout. It goes row by row
// because SDL may pad its rows, making pitch larger than the width in bytes.
SdlSurface ToSdl(const TSurface& s) {
    SdlSurface out(SDL_CreateRGBSurfaceWithFormat(0, s.Width(), s.Height(), 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < s.Height(); ++y)
        std::memcpy(static_cast<std::uint8_t*>(out->pixels) + y * out->pitch, s.Row(y),
                    std::size_t(s.Width()) * sizeof(TPixel));
    return out;
}

// Not const in use: SdlRole changes the alpha modulation of its surfaces while drawing.
struct SdlScene {
    SdlSurface frame, background, sprites, spritesAlpha, flare;
    std::vector<SdlSurface> rotated; // one turned copy per rotated sprite
    SdlScene() {
        const Scene& sc = TheScene();
        frame = ToSdl(TSurface(FrameW, FrameH));
        background = ToSdl(sc.background);
        // SDL gives a new surface with an alpha channel the blending mode, so a plain copy has to
        // be asked for.
        SDL_SetSurfaceBlendMode(background.get(), SDL_BLENDMODE_NONE);
        sprites = ToSdl(sc.sprites.Picture);
        SDL_SetSurfaceBlendMode(sprites.get(), SDL_BLENDMODE_NONE);
        SDL_SetColorKey(sprites.get(), SDL_TRUE, SDL_MapRGB(sprites->format, 0, 0, 0));
        // Blend mode and alpha modulation belong to the surface, not to the draw, so the alpha
        // role needs its own copy of the strip.
        spritesAlpha = ToSdl(sc.sprites.Picture);
        SDL_SetSurfaceBlendMode(spritesAlpha.get(), SDL_BLENDMODE_BLEND);
        SDL_SetColorKey(spritesAlpha.get(), SDL_TRUE, SDL_MapRGB(spritesAlpha->format, 0, 0, 0));
        flare = ToSdl(sc.flare.Picture);
        SDL_SetSurfaceBlendMode(flare.get(), SDL_BLENDMODE_ADD);
        for (const Placement& p : sc.rotatedAt) {
            // The turned copy, drawn once by our own rotation into a square that holds any angle.
            const int side = 52;
            TSurface turned(side, side);
            sc.sprites.DrawRotate(turned, side / 2, side / 2, SpriteSize, SpriteSize, p.frame, p.angle);
            SdlSurface copy = ToSdl(turned);
            SDL_SetSurfaceBlendMode(copy.get(), SDL_BLENDMODE_NONE);
            SDL_SetColorKey(copy.get(), SDL_TRUE, SDL_MapRGB(copy->format, 0, 0, 0));
            // Pushed in the order of rotatedAt, since SdlRole pairs the two lists by index.
            rotated.push_back(std::move(copy));
        }
    }
};

void SdlRole(SdlScene& s, int role) {
    const Scene& sc = TheScene();
    switch (role) {
    case RoleBackground:
        SDL_BlitSurface(s.background.get(), nullptr, s.frame.get(), nullptr);
        break;
    case RoleSprites:
        for (const Placement& p : sc.spriteAt) {
            // SDL_BlitSurface ignores the target's width and height and writes the clipped
            // rectangle back into it, so each draw needs a fresh one. Frame 3 is read from x =
            // 108.
            SDL_Rect from{p.frame * SpriteSize, 0, SpriteSize, SpriteSize}, to{p.x, p.y, 0, 0};
            SDL_BlitSurface(s.sprites.get(), &from, s.frame.get(), &to);
        }
        break;
    case RoleFlares:
        for (const Placement& p : sc.flareAt) {
            SDL_Rect to{p.x, p.y, FlareSize, FlareSize};
            // The modulation stays on the surface until changed, so it is set before each draw.
            SDL_SetSurfaceAlphaMod(s.flare.get(), Uint8(p.weight));
            SDL_BlitScaled(s.flare.get(), nullptr, s.frame.get(), &to);
        }
        break;
    case RoleRotated:
        for (std::size_t i = 0; i < sc.rotatedAt.size(); ++i) {
            const Placement& p = sc.rotatedAt[i];
            // Turns the centre into a corner: with a 52-pixel copy, x = 100 starts at 74.
            SDL_Rect to{p.x - s.rotated[i]->w / 2, p.y - s.rotated[i]->h / 2, 0, 0};
            SDL_BlitSurface(s.rotated[i].get(), nullptr, s.frame.get(), &to);
        }
        break;
    default:
        for (const Placement& p : sc.alphaAt) {
            SDL_Rect from{p.frame * SpriteSize, 0, SpriteSize, SpriteSize},
                to{p.x, p.y, AlphaSize, AlphaSize};
            SDL_SetSurfaceAlphaMod(s.spritesAlpha.get(), Uint8(p.weight));
            SDL_BlitScaled(s.spritesAlpha.get(), &from, s.frame.get(), &to);
        }
    }
}

void SdlFrame(SdlScene& s) {
    for (int role = 0; role < RoleCount; ++role)
        SdlRole(s, role);
}

void BM_FrameVeltrix(benchmark::State& state) {
    TSurface frame(FrameW, FrameH);
    for (auto _ : state) {
        OurFrame(frame);
        benchmark::DoNotOptimize(frame.Pixels().data());
    }
}
BENCHMARK(BM_FrameVeltrix)->Unit(benchmark::kMicrosecond);

void BM_FrameSdl2(benchmark::State& state) {
    SdlScene scene;
    for (auto _ : state) {
        SdlFrame(scene);
        benchmark::DoNotOptimize(scene.frame->pixels);
    }
}
BENCHMARK(BM_FrameSdl2)->Unit(benchmark::kMicrosecond);

// Both frames in turn, so the two figures come from the same moments of the same run.
void BM_FrameRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    TSurface frame(FrameW, FrameH);
    SdlScene scene;
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        OurFrame(frame);
        benchmark::DoNotOptimize(frame.Pixels().data());
        // Ends our share and begins SDL's, so no time falls between the two.
        const auto t1 = Clock::now();
        SdlFrame(scene);
        benchmark::DoNotOptimize(scene.frame->pixels);
        const auto t2 = Clock::now();
        ours += std::chrono::duration<double, std::micro>(t1 - t0).count();
        theirs += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    const double n = double(state.iterations());
    state.counters["veltrix_us"] = ours / n;
    state.counters["sdl_us"] = theirs / n;
    // Below 1 means our layer is faster: 900 us against 1200 us gives 0.75.
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}
BENCHMARK(BM_FrameRatio)->Unit(benchmark::kMicrosecond);

// Where the time goes: one kind of work per run, through each layer.
void BM_RoleVeltrix(benchmark::State& state) {
    TSurface frame(FrameW, FrameH);
    const int role = int(state.range(0));
    state.SetLabel(RoleNames[role]);
    for (auto _ : state) {
        OurRole(frame, role);
        benchmark::DoNotOptimize(frame.Pixels().data());
    }
}
// DenseRange includes its upper end, so this registers roles 0 to 4.
BENCHMARK(BM_RoleVeltrix)->DenseRange(0, RoleCount - 1)->Unit(benchmark::kMicrosecond);

void BM_RoleSdl2(benchmark::State& state) {
    // Builds all the SDL surfaces even though one role runs, outside the timed loop.
    SdlScene scene;
    const int role = int(state.range(0));
    state.SetLabel(RoleNames[role]);
    for (auto _ : state) {
        SdlRole(scene, role);
        benchmark::DoNotOptimize(scene.frame->pixels);
    }
}
BENCHMARK(BM_RoleSdl2)->DenseRange(0, RoleCount - 1)->Unit(benchmark::kMicrosecond);

} // namespace
