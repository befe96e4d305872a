// Golden frames: whole game screens rendered headless from the built program at fixed clock
// steps, compared pixel by pixel with the reference pictures under tests/render/golden/.
//
// A mismatch writes <name>-actual.png and <name>-diff.png (differing pixels in red over a dimmed
// reference) into VELTRIX_TEST_OUTPUT_DIR/render/. After a deliberate change to the game screen,
// rewrite the references with
//
//     VELTRIX_UPDATE_GOLDEN=1 ./build/tests/veltrix_tests --gtest_filter='Frames/Golden*'
//
// and look at the new pictures before committing them. A rewriting run compares nothing: its
// golden tests are skipped, never passed, and under CI (CI set) the variable is refused.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/GameHarness.h"
#include "platform/Font.h"
#include "support/GoldenReference.h"

namespace {

std::string ReferencePath(const std::string& name) {
    return std::string(VELTRIX_SOURCE_DIR) + "/tests/render/golden/" + name + ".png";
}

std::string OutputPath(const std::string& name) {
    return std::string(VELTRIX_TEST_OUTPUT_DIR) + "/render/" + name;
}

// The text on a frame is drawn by FreeType from the Liberation faces: a newer library or font
// moves glyph edges by a pixel, which a diff alone does not tell from a fault.
std::string TextRenderingVersions() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return "FreeType cannot start";
    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(library, &major, &minor, &patch);
    std::string text =
        "FreeType " + std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    for (const bool bold : {false, true}) {
        const std::string path = FindFontFile("Arial", bold, false);
        FT_Face face = nullptr;
        if (path.empty() || FT_New_Face(library, path.c_str(), 0, &face) != 0) {
            text += "; no face for Arial" + std::string(bold ? " bold" : "");
            continue;
        }
        const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
        char revision[16] = "?";
        if (head) std::snprintf(revision, sizeof revision, "%.3f", double(head->Font_Revision) / 65536.0);
        text += "; " + path + " revision " + revision;
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return text;
}

// Colours only: every frame is opaque, and the display ignores alpha.
bool SameColour(TPixel a, TPixel b) {
    return (a & 0xFFFFFFu) == (b & 0xFFFFFFu);
}

TSurface DifferencePicture(const TSurface& expected, const TSurface& actual) {
    TSurface diff(expected.Width(), expected.Height());
    for (int y = 0; y < diff.Height(); ++y)
        for (int x = 0; x < diff.Width(); ++x) {
            const TPixel e = expected.Pixel(x, y);
            if (!SameColour(e, actual.Pixel(x, y))) {
                diff.PutPixel(x, y, MakePixel(255, 0, 0));
                continue;
            }
            const int grey = (PixelR(e) + PixelG(e) + PixelB(e)) / 9;
            diff.PutPixel(x, y, MakePixel(grey, grey, grey));
        }
    return diff;
}

void ExpectMatchesReference(const TSurface& frame, const std::string& name) {
    const std::string reference = ReferencePath(name);
    if (UpdatingReferences()) {
        ASSERT_FALSE(UnderCi()) << "VELTRIX_UPDATE_GOLDEN rewrites the references; CI only compares";
        std::filesystem::create_directories(std::filesystem::path(reference).parent_path());
        SavePng(frame, reference);
        GTEST_SKIP() << "rewrote " << reference << "; nothing compared";
    }
    ASSERT_TRUE(std::filesystem::exists(reference))
        << reference << " is missing; VELTRIX_UPDATE_GOLDEN=1 writes it";
    const TSurface expected = LoadPngFile(reference);
    ASSERT_EQ(expected.Width(), frame.Width());
    ASSERT_EQ(expected.Height(), frame.Height());
    int differing = 0;
    TPoint first{-1, -1};
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0; x < frame.Width(); ++x)
            if (!SameColour(expected.Pixel(x, y), frame.Pixel(x, y))) {
                if (differing++ == 0) first = {x, y};
            }
    if (differing == 0) return;
    std::filesystem::create_directories(OutputPath(""));
    SavePng(frame, OutputPath(name + "-actual.png"));
    SavePng(DifferencePicture(expected, frame), OutputPath(name + "-diff.png"));
    ADD_FAILURE() << name << ": " << differing << " pixels differ, the first at (" << first.X << ", "
                  << first.Y << "); see " << OutputPath(name + "-actual.png") << " and " << name
                  << "-diff.png\n(" << TextRenderingVersions() << ")";
}

// Puts rhombs on the board as a figure's landing leaves them: painted, and new to the run search.
void Land(TCommon& game, const std::vector<std::pair<TPoint, TGameFieldCell>>& rhombs) {
    for (const auto& [cell, rhomb] : rhombs) {
        game.Cell(cell) = rhomb;
        game.Cell(cell).LandingTag = 1;
        game.WriteRhomb(cell, rhomb.RombT, rhomb.Colour, false);
    }
}

TGameFieldCell Rhomb(std::uint8_t colour, std::uint8_t kind = RT_NORMAL) {
    return TGameFieldCell{0, 1, colour, kind, 0};
}

struct GoldenScene {
    const char* name;
    // Runs the game from the end of the level's start drop to the frame to compare.
    std::function<void(TGameHarness&)> play;
};

void PrintTo(const GoldenScene& s, std::ostream* os) {
    *os << s.name;
}

// The landed rhombs explode, and the frame is taken while the explosions are at their height.
void ExplodeLanded(TGameHarness& h, const std::vector<std::pair<TPoint, TGameFieldCell>>& rhombs,
                   int passes) {
    // Once the first figure falls, the level start's own request for a settling check is used up
    // and the board only changes through these explosions.
    ASSERT_TRUE(h.RunUntil([&] { return h.FigureFalling(); }, 500));
    TCommon& game = h.Game();
    Land(game, rhombs);
    ASSERT_TRUE(game.FoundAdjacentRhombs(true));
    game.DestroyAdjacentRhombs();
    h.RunFor(passes);
}

// A protector on top of the stack shoots at the falling figure; the frame is taken while the
// fireball flies with its exhaust, the protector's glow burst still spreading.
void ShootAtFigure(TGameHarness& h) {
    ASSERT_TRUE(h.RunUntil([&] { return h.FigureFalling(); }, 500));
    TCommon& game = h.Game();
    const TPoint cell{15, 24};
    Land(game, {{cell, Rhomb(RC_BLUE, RT_PROTECTOR)}});
    game.Cell(cell).LandingTag = 0;
    game.LevelIndex = 30; // aimed, 100 px/s
    game.InitProtectorRhombs(true);
    const std::int32_t sprite = game.FindEffectByCell(game.RhombSpriteEffects, cell);
    ASSERT_GE(sprite, 0);
    TEffectRecord& protector = game.RhombSpriteEffects[std::size_t(sprite)];
    game.AddSplintersScatteringEffect(game.ProtectorGlowEffects, ET_PROTECTORGLOW, protector.Colour,
                                      {protector.Pos.X + 18, protector.Pos.Y + 18}, 0);
    protector.NextTime = game.CurTime;
    game.FireProtector(protector);
    ASSERT_EQ(game.ProtFBEffects.size(), 1u);
    h.RunFor(40);
}

const GoldenScene GoldenScenes[] = {
    {"level-start", [](TGameHarness&) {}},
    {"figure-falling",
     [](TGameHarness& h) {
         ASSERT_TRUE(h.RunUntil([&] { return h.FigureFalling(); }, 500));
         h.RunFor(30);
     }},
    {"explosion-wave",
     [](TGameHarness& h) {
         // A straight run of four across the middle of the board and a diagonal one below it.
         ExplodeLanded(h,
                       {{{9, 14}, Rhomb(RC_RED)},
                        {{11, 14}, Rhomb(RC_RED)},
                        {{13, 14}, Rhomb(RC_RED)},
                        {{15, 14}, Rhomb(RC_RED)},
                        {{14, 17}, Rhomb(RC_BLUE)},
                        {{15, 18}, Rhomb(RC_BLUE)},
                        {{16, 19}, Rhomb(RC_BLUE)}},
                       6);
     }},
    {"protector-firing", ShootAtFigure},
    {"run-lightning-splinters",
     [](TGameHarness& h) {
         // A column run through a colour-taking rhomb strikes with lightning; the goal and the
         // armoured rhombs of a run across throw their splinters.
         ExplodeLanded(h,
                       {{{13, 12}, Rhomb(RC_RED)},
                        {{13, 14}, Rhomb(RC_RED, RT_MTT)},
                        {{13, 16}, Rhomb(RC_RED)},
                        {{9, 20}, Rhomb(RC_GREEN, RT_TRG)},
                        {{11, 20}, Rhomb(RC_GREEN, RT_ARMOURED)},
                        {{13, 20}, Rhomb(RC_GREEN)},
                        {{15, 20}, Rhomb(RC_GREEN, RT_TRG)}},
                       9);
     }},
    {"bomb-chain",
     [](TGameHarness& h) {
         // A run through a bomb sets off its neighbouring bombs ring by ring.
         ExplodeLanded(h,
                       {{{11, 14}, Rhomb(RC_GREEN)},
                        {{13, 14}, Rhomb(RC_GREEN, RT_BOMB)},
                        {{15, 14}, Rhomb(RC_GREEN)},
                        {{14, 15}, Rhomb(RC_YELLOW, RT_BOMB)},
                        {{15, 16}, Rhomb(RC_RED, RT_BOMB)},
                        {{16, 17}, Rhomb(RC_BLUE, RT_BOMB)},
                        {{12, 15}, Rhomb(RC_BLUE)}},
                       9);
     }},
    {"super-disk",
     [](TGameHarness& h) {
         // A super rhomb landed over a column of mixed kinds; its disk is part-way through it.
         ASSERT_TRUE(h.RunUntil([&] { return h.FigureFalling(); }, 500));
         TCommon& game = h.Game();
         game.FallFigure.Active = 0;
         game.FigureInPlay = 0;
         Land(game, {{{13, 10}, Rhomb(RC_RED)},
                     {{15, 10}, Rhomb(RC_BLUE, RT_ARMOURED)},
                     {{14, 11}, Rhomb(RC_GREEN)},
                     {{13, 12}, Rhomb(RC_YELLOW, RT_TRG)},
                     {{15, 12}, Rhomb(RC_RED)},
                     {{14, 13}, Rhomb(RC_BLUE, RT_ARMOURED)},
                     {{13, 14}, Rhomb(RC_GREEN)},
                     {{15, 14}, Rhomb(RC_YELLOW)},
                     {{14, 15}, Rhomb(RC_RED)},
                     {{13, 16}, Rhomb(RC_BLUE)},
                     {{15, 16}, Rhomb(RC_GREEN, RT_ARMOURED)},
                     {{14, 17}, Rhomb(RC_YELLOW)}});
         game.AddEffect(game.SuperRhombEffects, ET_SUPERDISK, {15, 9}, {0, 0}, 0, 0, "");
         h.RunFor(25);
     }},
    {"cloner-pieces",
     [](TGameHarness& h) {
         // A red cloner has landed among rhombs of other colours and kinds; its pieces are on
         // their way and the neighbours' new pictures are growing.
         ASSERT_TRUE(h.RunUntil([&] { return h.FigureFalling(); }, 500));
         TCommon& game = h.Game();
         game.FallFigure.Active = 0;
         game.FigureInPlay = 0;
         Land(game, {{{12, 15}, Rhomb(RC_BLUE)},
                     {{13, 14}, Rhomb(RC_GREEN, RT_ARMOURED)},
                     {{14, 13}, Rhomb(RC_YELLOW, RT_TRG)},
                     {{15, 14}, Rhomb(RC_BLUE, RT_BOMB)},
                     {{16, 15}, Rhomb(RC_GREEN)},
                     {{15, 16}, Rhomb(RC_YELLOW)},
                     {{14, 17}, Rhomb(RC_BLUE, RT_ARMOURED)},
                     {{13, 16}, Rhomb(RC_GREEN)},
                     {{14, 15}, Rhomb(RC_RED)}});
         game.Cell(14, 15).LandingTag = 255;
         game.StartRhombImpactEffect({14, 15}, RC_RED);
         h.RunFor(14);
     }},
};

class Golden : public ::testing::TestWithParam<GoldenScene> {};

TEST_P(Golden, FrameMatchesItsReference) {
    const GoldenScene& scene = GetParam();
    TGameHarness h;
    h.EnterLevel(1, 2);
    ASSERT_TRUE(h.RunUntil([&] { return h.DropDone(); }, 2000));
    scene.play(h);
    if (HasFatalFailure()) return;
    ExpectMatchesReference(h.Fake.Display.LastFrame(), scene.name);
}

INSTANTIATE_TEST_SUITE_P(Frames, Golden, ::testing::ValuesIn(GoldenScenes), [](const auto& testCase) {
    std::string name = testCase.param.name;
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
});

} // namespace
