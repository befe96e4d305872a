// From the start to the active main menu on the fake platform: the logo until a key or click, its
// fade, the menu's loading steps and their waits, the sound set-up and the music, at the loop's
// fastest pace, at 60 Hz and in long frames.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/Input.h"
#include "windows/ScreensHarness.h"

namespace {

constexpr TPixel BarRed = MakePixel(255, 0, 0);

struct TPass {
    std::uint32_t Time;
    std::uint8_t Screen;
    std::int16_t Logo;
    double LogoAlpha;
    std::int16_t Menu;
    bool Started;
    double Frame;
    bool Device;
    bool Music;
    int Bar; // red pixels of the loading bar across its middle row
};

int BarWidth(const TSurface& frame) {
    int n = 0;
    for (int x = 258; x < 531; ++x)
        n += frame.Pixel(x, 563) == BarRed;
    return n;
}

class StartScreens : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(StartScreens, LogoFadeAndLoadingTakeTheirTimesAndEndInTheActiveMenuWithMusic) {
    const std::uint32_t frameMs = GetParam();
    TScreensHarness h(TScreensHarness::TContent::PicturesAndSound);
    h.Start();
    // Bars of plain colours, so that the filled part can be measured on the screen.
    h.Form().WinImagesList[3].Picture = TSurface(273, 70, BarRed);
    h.Form().WinImagesList[4].Picture = TSurface(273, 70, MakePixel(0, 0, 255));

    h.RunUntil([] { return false; }, frameMs, 20);
    EXPECT_EQ(h.Common().ScreenType, ST_LOGO);
    EXPECT_EQ(h.Windows().LogoEff.Var1, LOGO_SHOWN) << "the logo has no time-out";

    h.Fake.Events.PostKey('Q', 'q');
    std::vector<TPass> passes;
    bool secondKeySent = false;
    h.RunUntil(
        [&] {
            const TWinOperation& w = h.Windows();
            passes.push_back({h.Common().CurTime, h.Common().ScreenType, w.LogoEff.Var1, w.LogoEff.Alpha,
                              w.MainMenu.eff.Var1, w.MainMenu.eff.Started != 0, w.MainMenu.eff.Frame,
                              AudioDevice != nullptr, SoundSys->Playlist.MusicStarted != 0,
                              BarWidth(h.Fake.Display.LastFrame())});
            if (w.LogoEff.Var1 == LOGO_FADEOUT && !secondKeySent) {
                h.Fake.Events.PostKey('W', 'w'); // during the fade-out: restarts nothing
                secondKeySent = true;
            }
            return w.MainMenu.eff.Var1 == MM_ACTIVE;
        },
        frameMs);
    ASSERT_FALSE(passes.empty());
    ASSERT_EQ(h.Windows().MainMenu.eff.Var1, MM_ACTIVE);

    // The logo fades without a restart, then hands over to the loading menu.
    double alpha = 255;
    for (const TPass& p : passes)
        if (p.Screen == ST_LOGO) {
            EXPECT_EQ(p.Logo, LOGO_FADEOUT);
            EXPECT_LE(p.LogoAlpha, alpha) << "at " << p.Time;
            alpha = p.LogoAlpha;
        }
    EXPECT_EQ(alpha, 0);

    // Each step acts once its wait has passed, one frame to notice and one to act.
    const auto firstTime = [&](auto&& pred) {
        for (const TPass& p : passes)
            if (pred(p)) return p.Time;
        ADD_FAILURE() << "never reached";
        return std::uint32_t(0);
    };
    const std::uint32_t started = firstTime([](const TPass& p) { return p.Started; });
    const std::uint32_t step0 = firstTime([](const TPass& p) { return p.Frame == 3; });
    const std::uint32_t step3 = firstTime([](const TPass& p) { return p.Frame == 7; });
    const std::uint32_t step7 = firstTime([](const TPass& p) { return p.Frame == 10; });
    const std::uint32_t step10 = firstTime([](const TPass& p) { return p.Frame == 100; });
    const struct {
        const char* Step;
        std::uint32_t From, To, Wait;
    } waits[] = {{"step 0", started, step0, 300},
                 {"step 3", step0, step3, 4500},
                 {"step 7", step3, step7, 2000},
                 {"step 10", step7, step10, 500}};
    for (const auto& w : waits) {
        EXPECT_GT(w.To - w.From, w.Wait) << w.Step;
        EXPECT_LE(w.To - w.From, w.Wait + 2 * frameMs) << w.Step;
    }

    // One step a frame at most; the bar shows 0, 3/10, 7/10 and then full.
    std::vector<double> frames;
    std::vector<int> bars;
    for (const TPass& p : passes) {
        if (p.Screen != ST_MAINMENU) continue;
        if (frames.empty() || frames.back() != p.Frame) frames.push_back(p.Frame);
        if (p.Menu == MM_LOADING && p.Started && (bars.empty() || bars.back() != p.Bar))
            bars.push_back(p.Bar);
    }
    EXPECT_EQ(frames, (std::vector<double>{0, 3, 7, 10, 100}));
    EXPECT_EQ(bars, (std::vector<int>{0, 82, 191, 273}));

    // The audio device opens at step 0, the music starts at step 10.
    for (const TPass& p : passes) {
        EXPECT_EQ(p.Device, p.Time >= step0) << "at " << p.Time;
        EXPECT_EQ(p.Music, p.Time >= step10) << "at " << p.Time;
    }
    EXPECT_EQ(h.Audio->CountCalls("", "open"), 1u);
    EXPECT_TRUE(SoundSys->Playlist.MusicStarted);
    int musicPlays = 0;
    for (const auto& call : h.Audio->Calls)
        musicPlays += call.Op == "play" && call.Sound.ends_with(".xm");
    EXPECT_EQ(musicPlays, 1) << "one track starts";
    EXPECT_EQ(h.Common().CursorKind, CK_ARROW);
    h.LogCheck.Check(h.Common());
}

INSTANTIATE_TEST_SUITE_P(Windows, StartScreens, ::testing::Values(4u, 16u, 300u, 1000u),
                         [](const auto& p) { return std::to_string(p.param) + "ms"; });

struct TLogoEndCase {
    const char* Name;
    TEvent Event;
};

void PrintTo(const TLogoEndCase& c, std::ostream* os) {
    *os << c.Name;
}

class LogoEnd : public ::testing::TestWithParam<TLogoEndCase> {};

TEST_P(LogoEnd, AnyKeyOrButtonStartsTheFadeOut) {
    TScreensHarness h;
    h.Start();
    h.RunUntil([] { return false; }, 16, 5);
    h.Fake.Events.Post(GetParam().Event);
    h.RunUntil([] { return false; }, 16, 1);
    EXPECT_EQ(h.Windows().LogoEff.Var1, LOGO_FADEOUT);
    EXPECT_EQ(h.Common().CursorKind, CK_NONE);
    const TEvent& e = GetParam().Event;
    const bool leftPress = e.Kind == TEvent::MouseDown && e.Button == TMouseButton::mbLeft;
    EXPECT_EQ(MouseButtonState, leftPress ? 1 : 0);
    h.LogCheck.Check(h.Common());
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LogoEnd,
    ::testing::Values(TLogoEndCase{"Key", TEvent::KeyDownEvent('A')},
                      TLogoEndCase{"Escape", TEvent::KeyDownEvent(VK_ESCAPE)},
                      TLogoEndCase{"LeftButton", TEvent::MouseDownEvent(TMouseButton::mbLeft, 10, 10)},
                      TLogoEndCase{"RightButton", TEvent::MouseDownEvent(TMouseButton::mbRight, 10, 10)},
                      TLogoEndCase{"MiddleButton", TEvent::MouseDownEvent(TMouseButton::mbMiddle, 10, 10)}),
    [](const auto& p) { return std::string(p.param.Name); });

// What a player sees, saved for review: the logo, the loading bar, the active menu and Play lit.
TEST(StartScreensAsSeen, TheMenuLoadsBecomesActiveAndLightsPlayUnderTheMouse) {
    TScreensHarness h;
    h.Start();
    h.Fake.Display.Cursor = {700, 590};
    h.RunUntil([] { return false; }, 16, 3);
    h.Fake.Display.SaveFramePng(-1, h.OutputPath("logo.png"));
    h.Fake.Events.PostKey('Q', 'q');
    h.RunUntil([&] { return h.Windows().MainMenu.eff.Frame == 7; }, 16);
    h.RunUntil([] { return false; }, 16, 2);
    h.Fake.Display.SaveFramePng(-1, h.OutputPath("menu-loading.png"));
    h.RunUntil([&] { return h.Windows().MainMenu.eff.Var1 == MM_ACTIVE; }, 16);
    h.RunUntil([] { return false; }, 16, 2);
    h.Fake.Display.SaveFramePng(-1, h.OutputPath("menu-active.png"));
    const TSurface idle = h.Fake.Display.LastFrame();

    h.Fake.Display.Cursor = {392, 51}; // the middle of Play
    h.RunUntil([] { return false; }, 16, 2);
    h.Fake.Display.SaveFramePng(-1, h.OutputPath("menu-play-hovered.png"));
    EXPECT_EQ(h.Windows().MainMenu.Highlighted.Id, MI_PLAY);
    EXPECT_EQ(h.Common().CursorKind, CK_HOVER);
    int changed = 0;
    const TSurface& lit = h.Fake.Display.LastFrame();
    for (int y = 9; y < 93; ++y)
        for (int x = 233; x < 551; ++x)
            changed += lit.Pixel(x, y) != idle.Pixel(x, y);
    EXPECT_GT(changed, 2000) << "Play's highlight picture is drawn over it";
    h.LogCheck.Check(h.Common());
}

} // namespace
