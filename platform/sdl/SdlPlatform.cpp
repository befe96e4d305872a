#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/SingleInstance.h"
#include "platform/sdl/X11Screen.h"

namespace {

// ----- Keys ---------------------------------------------------------------------------------

struct TKeyName {
    SDL_Keycode Sdl;
    int Vk;
};

// SDL keys and the virtual-key codes the game knows them by (letters and digits are added below).
const std::vector<TKeyName>& KeyTable() {
    static const std::vector<TKeyName> table = [] {
        std::vector<TKeyName> t = {
            {SDLK_BACKSPACE, VK_BACK},
            {SDLK_TAB, VK_TAB},
            {SDLK_RETURN, VK_RETURN},
            {SDLK_KP_ENTER, VK_RETURN},
            {SDLK_LSHIFT, VK_SHIFT},
            {SDLK_RSHIFT, VK_SHIFT},
            {SDLK_LCTRL, VK_CONTROL},
            {SDLK_RCTRL, VK_CONTROL},
            {SDLK_LALT, VK_MENU},
            {SDLK_RALT, VK_MENU},
            {SDLK_PAUSE, VK_PAUSE},
            {SDLK_ESCAPE, VK_ESCAPE},
            {SDLK_SPACE, VK_SPACE},
            {SDLK_PAGEUP, VK_PRIOR},
            {SDLK_PAGEDOWN, VK_NEXT},
            {SDLK_END, VK_END},
            {SDLK_HOME, VK_HOME},
            {SDLK_LEFT, VK_LEFT},
            {SDLK_UP, VK_UP},
            {SDLK_RIGHT, VK_RIGHT},
            {SDLK_DOWN, VK_DOWN},
            {SDLK_INSERT, VK_INSERT},
            {SDLK_DELETE, VK_DELETE},
            {SDLK_LGUI, VK_LWIN},
            {SDLK_RGUI, VK_RWIN},
            {SDLK_KP_MULTIPLY, VK_MULTIPLY},
            {SDLK_KP_PLUS, VK_ADD},
            {SDLK_KP_MINUS, VK_SUBTRACT},
            {SDLK_KP_PERIOD, VK_DECIMAL},
            {SDLK_KP_DIVIDE, VK_DIVIDE},
            {SDLK_KP_0, VK_NUMPAD0},
        };
        const SDL_Keycode keypad[9] = {SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4, SDLK_KP_5,
                                       SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};
        for (int i = 0; i < 9; ++i)
            t.push_back({keypad[i], VK_NUMPAD0 + 1 + i});
        const SDL_Keycode function[12] = {SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4,  SDLK_F5,  SDLK_F6,
                                          SDLK_F7, SDLK_F8, SDLK_F9, SDLK_F10, SDLK_F11, SDLK_F12};
        for (int i = 0; i < 12; ++i)
            t.push_back({function[i], VK_F1 + i});
        for (int i = 0; i < 26; ++i)
            t.push_back({SDLK_a + i, 'A' + i});
        for (int i = 0; i < 10; ++i)
            t.push_back({SDLK_0 + i, '0' + i});
        return t;
    }();
    return table;
}

int VkFromSdl(SDL_Keycode key) {
    for (const TKeyName& k : KeyTable())
        if (k.Sdl == key) return k.Vk;
    return 0;
}

TShiftState ShiftFrom(Uint16 mod) {
    TShiftState s;
    s.Shift = (mod & KMOD_SHIFT) != 0;
    s.Alt = (mod & KMOD_ALT) != 0;
    s.Ctrl = (mod & KMOD_CTRL) != 0;
    return s;
}

// UTF-8 text to Windows-1252 characters; what has no place there is dropped.
std::string Utf8ToCp1252(const char* text) {
    static const std::uint16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                           0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    std::string out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0) {
        std::uint32_t cp = 0;
        int extra = 0;
        if (*p < 0x80) {
            cp = *p;
        } else if ((*p & 0xE0) == 0xC0) {
            cp = *p & 0x1F;
            extra = 1;
        } else if ((*p & 0xF0) == 0xE0) {
            cp = *p & 0x0F;
            extra = 2;
        } else if ((*p & 0xF8) == 0xF0) {
            cp = *p & 0x07;
            extra = 3;
        } else {
            ++p;
            continue;
        }
        ++p;
        bool ok = true;
        for (int i = 0; i < extra; ++i, ++p) {
            if ((*p & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (*p & 0x3F);
        }
        if (!ok) continue;
        if ((cp >= 0x20 && cp < 0x80) || (cp >= 0xA0 && cp <= 0xFF)) {
            out += char(cp);
        } else {
            for (int i = 0; i < 32; ++i)
                if (high[i] != 0 && high[i] == cp) out += char(0x80 + i);
        }
    }
    return out;
}

// ----- Display ------------------------------------------------------------------------------

bool EnsureVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
    return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_EVENTS) == 0;
}

// 24-bit desktops whose pixels take four bytes report 32, as the same desktop does on Windows.
int BitsOf(Uint32 format) {
    const int bits = SDL_BITSPERPIXEL(format);
    return bits == 24 && SDL_BYTESPERPIXEL(format) == 4 ? 32 : bits;
}

class TSdlDisplay final : public IDisplayBackend {
  public:
    ~TSdlDisplay() override { Close(); }

    SDL_Window* Window() const { return window_; }

    void Open(const TDisplayMode& mode) override {
        if (!EnsureVideo()) throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
        if (window_ == nullptr) {
            Create(mode);
        } else {
            Change(mode);
        }
        current_ = mode;
        SDL_ShowCursor(cursorShown_ ? SDL_ENABLE : SDL_DISABLE);
    }

    void Close() override {
        DropRenderer();
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        window_ = nullptr;
    }

    bool IsOpen() const override { return window_ != nullptr; }

    void Present(const TSurface& frame) override {
        if (window_ == nullptr) return;
        if (renderer_ != nullptr)
            PresentThroughRenderer(frame);
        else
            PresentThroughWindowSurface(frame);
        PaceToRefresh();
    }

    // Event positions arrive in window pixels on the window-surface path; the renderer path has
    // SDL scale them to its logical size already.
    TPoint EventToFrame(int x, int y) const {
        if (renderer_ != nullptr) return {x, y};
        const SDL_Rect r = FrameRect();
        if (r.w <= 0 || r.h <= 0) return {x, y};
        return {int((x - r.x) * std::int64_t(FrameWidth) / r.w),
                int((y - r.y) * std::int64_t(FrameHeight) / r.h)};
    }

    std::vector<int> ModeBitCounts() override {
        std::vector<int> bits;
        if (!EnsureVideo()) return bits;
        const int count = SDL_GetNumDisplayModes(0);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode m;
            if (SDL_GetDisplayMode(0, i, &m) == 0) bits.push_back(BitsOf(m.format));
        }
        if (bits.empty()) bits.push_back(DesktopBitsPerPixel());
        return bits;
    }

    int DesktopBitsPerPixel() override {
        SDL_DisplayMode m;
        if (!EnsureVideo() || SDL_GetDesktopDisplayMode(0, &m) != 0) return 32;
        return BitsOf(m.format);
    }

    TPoint WindowPosition() override {
        TPoint p;
        if (window_ != nullptr) SDL_GetWindowPosition(window_, &p.X, &p.Y);
        return p;
    }

    void Raise() override {
        if (window_ == nullptr) return;
        SDL_RestoreWindow(window_);
        SDL_RaiseWindow(window_);
    }

    TPoint CursorPos() override {
        if (window_ == nullptr) return {};
        int x = 0, y = 0;
        if (SDL_GetMouseFocus() == window_) {
            // Over the window, where its own motion events put the mouse: the global state of an X
            // server follows only some devices (not a pointer moved through its test extension).
            SDL_GetMouseState(&x, &y);
        } else {
            int gx = 0, gy = 0, wx = 0, wy = 0;
            SDL_GetGlobalMouseState(&gx, &gy);
            SDL_GetWindowPosition(window_, &wx, &wy);
            x = gx - wx;
            y = gy - wy;
        }
        if (renderer_ == nullptr) return EventToFrame(x, y);
        float lx = 0, ly = 0;
        SDL_RenderWindowToLogical(renderer_, x, y, &lx, &ly);
        return {int(lx), int(ly)};
    }

    void SetCursorPos(TPoint p) override {
        if (window_ == nullptr) return;
        int wx = 0, wy = 0;
        if (renderer_ == nullptr) {
            const SDL_Rect r = FrameRect();
            wx = r.x + int(std::int64_t(p.X) * r.w / FrameWidth);
            wy = r.y + int(std::int64_t(p.Y) * r.h / FrameHeight);
        } else {
            SDL_RenderLogicalToWindow(renderer_, float(p.X), float(p.Y), &wx, &wy);
        }
        SDL_WarpMouseInWindow(window_, wx, wy);
    }

    void ShowSystemCursor(bool show) override {
        cursorShown_ = show;
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }

  private:
    void Create(const TDisplayMode& mode) {
        Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
        if (mode.FullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (!mode.Bordered) flags |= SDL_WINDOW_BORDERLESS;
        const int x = mode.HasPosition ? mode.Position.X : int(SDL_WINDOWPOS_CENTERED);
        const int y = mode.HasPosition ? mode.Position.Y : int(SDL_WINDOWPOS_CENTERED);
        window_ = SDL_CreateWindow(mode.Caption.c_str(), x, y, FrameWidth, FrameHeight, flags);
        if (window_ == nullptr) throw std::runtime_error(std::string("SDL window: ") + SDL_GetError());
        ChoosePresentation(mode);
        SDL_StartTextInput();
    }

    // The cheapest way to show the frame correctly. A window shows it 1:1, so the window's own
    // surface does it with one copy and no GL context (on a machine without a GPU a GL context
    // means a software rasteriser with a thread per core, costing more than the whole game).
    // Full screen needs the frame scaled: the accelerated renderer scales it for free where a
    // GPU is, and where the renderer would be a software rasteriser the window surface scales
    // it with one software blit instead.
    // Trying the renderer can re-create the window (for a GL context), so the full-screen window
    // is laid over the screen only once the path is chosen.
    void ChoosePresentation(const TDisplayMode& mode) {
        DropRenderer();
        if (!mode.FullScreen || !CreateHardwareRenderer()) {
            // The window surface must be the windowing system's own, not a hidden renderer texture.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            if (SDL_GetWindowSurface(window_) == nullptr)
                throw std::runtime_error(std::string("SDL window surface: ") + SDL_GetError());
        }
        if (mode.FullScreen) CoverScreenWithoutWindowManager(window_);
    }

    bool CreateHardwareRenderer() {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (renderer_ == nullptr) return false;
        if (RendersInSoftware()) {
            DropRenderer();
            return false;
        }
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        SDL_RenderSetLogicalSize(renderer_, FrameWidth, FrameHeight);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     FrameWidth, FrameHeight);
        if (texture_ == nullptr) {
            DropRenderer();
            return false;
        }
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        return true;
    }

    // A GL renderer on a software rasteriser (llvmpipe, softpipe, swrast) is no accelerator.
    bool RendersInSoftware() const {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer_, &info) != 0) return true;
        if ((info.flags & SDL_RENDERER_ACCELERATED) == 0) return true;
        if (std::strncmp(info.name, "opengl", 6) != 0) return false;
        using TGetString = const unsigned char* (*)(unsigned int);
        auto getString = reinterpret_cast<TGetString>(SDL_GL_GetProcAddress("glGetString"));
        if (getString == nullptr) return false;
        const unsigned int GlRenderer = 0x1F01;
        const auto* name = reinterpret_cast<const char*>(getString(GlRenderer));
        if (name == nullptr) return false;
        const std::string renderer = name;
        for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software"})
            if (renderer.find(soft) != std::string::npos) return true;
        return false;
    }

    void DropRenderer() {
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        texture_ = nullptr;
        renderer_ = nullptr;
    }

    // Where the frame sits in the window: 1:1 in a window, scaled with its aspect kept and
    // centred in full screen.
    SDL_Rect FrameRect() const {
        int w = FrameWidth, h = FrameHeight;
        if (window_ != nullptr) SDL_GetWindowSize(window_, &w, &h);
        if (w == FrameWidth && h == FrameHeight) return {0, 0, w, h};
        const double scale = std::min(double(w) / FrameWidth, double(h) / FrameHeight);
        const int fw = int(FrameWidth * scale), fh = int(FrameHeight * scale);
        return {(w - fw) / 2, (h - fh) / 2, fw, fh};
    }

    void PresentThroughRenderer(const TSurface& frame) {
        SDL_UpdateTexture(texture_, nullptr, frame.Pixels().data(), frame.Width() * int(sizeof(TPixel)));
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_); // the borders of a scaled full screen stay black
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    void PresentThroughWindowSurface(const TSurface& frame) {
        SDL_Surface* target = SDL_GetWindowSurface(window_);
        if (target == nullptr) return;
        auto* pixels = const_cast<TPixel*>(frame.Pixels().data());
        const int pitch = FrameWidth * int(sizeof(TPixel));
        const SDL_Rect r = FrameRect();
        const bool sameLayout = target->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                                target->format->format == SDL_PIXELFORMAT_RGB888;
        if (sameLayout && r.w == target->w && r.h == target->h && r.w == FrameWidth && r.h == FrameHeight) {
            // The usual window: one copy of the rows straight into the window's pixels.
            SDL_LockSurface(target);
            auto* dst = static_cast<std::uint8_t*>(target->pixels);
            const auto* src = reinterpret_cast<const std::uint8_t*>(pixels);
            for (int y = 0; y < FrameHeight; ++y)
                std::memcpy(dst + std::size_t(y) * std::size_t(target->pitch),
                            src + std::size_t(y) * std::size_t(pitch), std::size_t(pitch));
            SDL_UnlockSurface(target);
        } else {
            SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(pixels, FrameWidth, FrameHeight, 32,
                                                                     pitch, SDL_PIXELFORMAT_ARGB8888);
            if (source == nullptr) return;
            SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
            SDL_Rect place = r;
            if (r.w != FrameWidth || r.h != FrameHeight) {
                SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0)); // black borders
                SDL_BlitScaled(source, nullptr, target, &place);
            } else {
                SDL_BlitSurface(source, nullptr, target, &place);
            }
            SDL_FreeSurface(source);
        }
        SDL_UpdateWindowSurface(window_);
    }

    // A flip that waits for the retrace holds the loop to the display's rate; where nothing waits
    // (no vsync: a software path, a virtual display) the same rate is kept here, so the loop does
    // not redraw frames nobody can see. Where the flip did wait, the time is already up.
    void PaceToRefresh() {
        const std::uint64_t freq = SDL_GetPerformanceFrequency();
        SDL_DisplayMode dm;
        int hz = 60;
        if (SDL_GetWindowDisplayMode(window_, &dm) == 0 && dm.refresh_rate > 0) hz = dm.refresh_rate;
        const std::uint64_t period = freq / std::uint64_t(hz);
        const std::uint64_t now = SDL_GetPerformanceCounter();
        if (nextPresent_ > now && nextPresent_ - now <= period) {
            // Sleep, never spin: a millisecond early or late is well inside one refresh.
            SDL_Delay(Uint32((nextPresent_ - now) * 1000 / freq));
            nextPresent_ += period;
            return;
        }
        nextPresent_ = now + period;
    }

    void Change(const TDisplayMode& mode) {
        if (mode.Caption != current_.Caption) SDL_SetWindowTitle(window_, mode.Caption.c_str());
        const bool modeChanges = mode.FullScreen != current_.FullScreen || mode.Bordered != current_.Bordered;
        if (!modeChanges) return; // re-initialising the same mode leaves the window where it is
        if (mode.FullScreen) {
            SDL_SetWindowBordered(window_, mode.Bordered ? SDL_TRUE : SDL_FALSE);
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
            ChoosePresentation(mode);
            return;
        }
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowBordered(window_, mode.Bordered ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowSize(window_, FrameWidth, FrameHeight);
        if (mode.Centered)
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        else if (mode.HasPosition)
            SDL_SetWindowPosition(window_, mode.Position.X, mode.Position.Y);
        ChoosePresentation(mode);
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::uint64_t nextPresent_ = 0;
    TDisplayMode current_;
    bool cursorShown_ = true;
};

// ----- Dialog window ------------------------------------------------------------------------

// A small fixed-size window shown 1:1 through its own surface (no renderer: nothing is scaled).
class TSdlDialog final : public IDialogBackend {
  public:
    ~TSdlDialog() override { Close(); }

    Uint32 WindowId() const { return id_; }

    void Open(const std::string& caption, int clientWidth, int clientHeight) override {
        if (!EnsureVideo()) throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
        Close();
        window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   clientWidth, clientHeight, 0);
        if (window_ == nullptr) throw std::runtime_error(std::string("SDL window: ") + SDL_GetError());
        id_ = SDL_GetWindowID(window_);
        // The window's own surface, taken now: a surface through a hidden renderer would make SDL
        // create the window anew (and a GL context on a machine without a GPU).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_GetWindowSurface(window_) == nullptr)
            throw std::runtime_error(std::string("SDL window surface: ") + SDL_GetError());
        SDL_ShowCursor(SDL_ENABLE);
        SDL_RaiseWindow(window_);
    }

    void Close() override {
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        window_ = nullptr;
    }

    bool IsOpen() const override { return window_ != nullptr; }

    void Present(const TSurface& picture) override {
        if (window_ == nullptr) return;
        SDL_Surface* target = SDL_GetWindowSurface(window_);
        if (target == nullptr) return;
        auto* pixels = const_cast<TPixel*>(picture.Pixels().data());
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(pixels, picture.Width(), picture.Height(),
                                                                 32, picture.Width() * int(sizeof(TPixel)),
                                                                 SDL_PIXELFORMAT_ARGB8888);
        if (source == nullptr) return;
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(source, nullptr, target, nullptr);
        SDL_FreeSurface(source);
        SDL_UpdateWindowSurface(window_);
    }

    void Raise() override {
        if (window_ == nullptr) return;
        SDL_RestoreWindow(window_);
        SDL_RaiseWindow(window_);
    }

    TPoint CursorPos() override {
        if (window_ == nullptr || SDL_GetMouseFocus() != window_) return {-1, -1};
        TPoint p;
        SDL_GetMouseState(&p.X, &p.Y);
        return p;
    }

  private:
    SDL_Window* window_ = nullptr;
    Uint32 id_ = 0; // kept after the window goes: its late events are recognised by it
};

// ----- Events -------------------------------------------------------------------------------

class TSdlEvents final : public IEventSource {
  public:
    TSdlEvents(TSdlDisplay& display, TSdlDialog& dialog) : display_(display), dialog_(dialog) {}

    bool Poll(TEvent& event) override {
        while (pending_.empty()) {
            if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return false;
            SDL_Event e;
            if (SDL_PollEvent(&e) == 0) return false;
            Translate(e);
        }
        event = pending_.front();
        pending_.pop_front();
        return true;
    }

    void Wait(std::uint32_t ms) override {
        if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
            SDL_Delay(ms);
            return;
        }
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, int(ms)) != 0) Translate(e);
    }

  private:
    void Push(const TEvent& e) { pending_.push_back(e); }

    bool FromDialog(Uint32 windowId) const { return windowId != 0 && windowId == dialog_.WindowId(); }

    bool HasFocus() const {
        SDL_Window* w = display_.Window();
        return w != nullptr && SDL_GetKeyboardFocus() == w &&
               (SDL_GetWindowFlags(w) & SDL_WINDOW_MINIMIZED) == 0;
    }

    void Translate(const SDL_Event& e) {
        switch (e.type) {
        case SDL_KEYDOWN: {
            const int vk = VkFromSdl(e.key.keysym.sym);
            if (vk == 0) break;
            TEvent down = TEvent::KeyDownEvent(vk);
            down.Shift = ShiftFrom(e.key.keysym.mod);
            Push(down);
            // The control characters arrive as characters too, right after their key-down.
            if (vk == VK_RETURN) Push(TEvent::KeyPressEvent(char(13)));
            if (vk == VK_ESCAPE) Push(TEvent::KeyPressEvent(char(27)));
            if (vk == VK_BACK) Push(TEvent::KeyPressEvent(char(8)));
            break;
        }
        case SDL_KEYUP: {
            const int vk = VkFromSdl(e.key.keysym.sym);
            if (vk == 0) break;
            TEvent up = TEvent::KeyUpEvent(vk);
            up.Shift = ShiftFrom(e.key.keysym.mod);
            Push(up);
            break;
        }
        case SDL_TEXTINPUT:
            for (char c : Utf8ToCp1252(e.text.text))
                Push(TEvent::KeyPressEvent(c));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            TMouseButton b;
            if (e.button.button == SDL_BUTTON_LEFT)
                b = TMouseButton::mbLeft;
            else if (e.button.button == SDL_BUTTON_RIGHT)
                b = TMouseButton::mbRight;
            else if (e.button.button == SDL_BUTTON_MIDDLE)
                b = TMouseButton::mbMiddle;
            else
                break;
            const TPoint at = FromDialog(e.button.windowID) ? TPoint{e.button.x, e.button.y}
                                                            : display_.EventToFrame(e.button.x, e.button.y);
            TEvent m = e.type == SDL_MOUSEBUTTONDOWN ? TEvent::MouseDownEvent(b, at.X, at.Y)
                                                     : TEvent::MouseUpEvent(b, at.X, at.Y);
            m.Shift = ShiftFrom(Uint16(SDL_GetModState()));
            Push(m);
            break;
        }
        case SDL_WINDOWEVENT:
            // The dialog's focus is no activation of the game: it comes and goes before the game
            // window exists.
            if (FromDialog(e.window.windowID)) break;
            // Focus flaps of our own mode switches are dropped: an event counts only when it
            // agrees with the window's focus as it stands now.
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
                if (HasFocus()) Push(TEvent::Of(TEvent::FocusGained));
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
                if (!HasFocus()) Push(TEvent::Of(TEvent::FocusLost));
                break;
            default:
                break;
            }
            break;
        case SDL_QUIT: // the window manager's close, or an interrupt from the terminal
            Push(TEvent::Of(TEvent::CloseRequest));
            break;
        case SDL_JOYDEVICEADDED:
            if (joystick_ == nullptr && e.jdevice.which == 0) joystick_ = SDL_JoystickOpen(0);
            break;
        default:
            break;
        }
    }

  public:
    SDL_Joystick* joystick_ = nullptr;

  private:
    TSdlDisplay& display_;
    TSdlDialog& dialog_;
    std::deque<TEvent> pending_;
};

// ----- Key and joystick state -----------------------------------------------------------------

class TSdlInput final : public IInputBackend {
  public:
    explicit TSdlInput(TSdlEvents& events) : events_(events) {}

    bool IsKeyDown(int vk) override {
        // The state as of the last message pump, which is what the game asks for.
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
        int count = 0;
        const Uint8* state = SDL_GetKeyboardState(&count);
        for (const TKeyName& k : KeyTable()) {
            if (k.Vk != vk) continue;
            const SDL_Scancode sc = SDL_GetScancodeFromKey(k.Sdl);
            if (sc > SDL_SCANCODE_UNKNOWN && int(sc) < count && state[sc] != 0) return true;
        }
        return false;
    }

    TJoystickState Joystick() override {
        TJoystickState j;
        SDL_Joystick* stick = events_.joystick_;
        if (stick == nullptr || SDL_JoystickGetAttached(stick) == SDL_FALSE) return j;
        j.Present = true;
        j.X = SDL_JoystickGetAxis(stick, 0) * 1000 / 32768;
        j.Y = SDL_JoystickGetAxis(stick, 1) * 1000 / 32768;
        const int buttons = std::min(SDL_JoystickNumButtons(stick), 28);
        for (int b = 0; b < buttons; ++b)
            if (SDL_JoystickGetButton(stick, b) != 0) j.Buttons |= 1u << b;
        return j;
    }

  private:
    TSdlEvents& events_;
};

// The executable's folder, with a trailing '/'.
std::string ExecutableFolder() {
    char* base = SDL_GetBasePath();
    std::string folder = base != nullptr ? base : "./";
    SDL_free(base);
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

} // namespace

struct TSdlPlatform::TImpl {
    TSystemClock Clock;
    TSdlDisplay Display;
    TSdlDialog Dialog;
    TSdlEvents Events{Display, Dialog};
    TSdlInput Input{Events};
    std::unique_ptr<TSocketSingleInstance> Instance;
    TXdgOpenBrowser Browser;
};

TSdlPlatform::TSdlPlatform() : impl_(std::make_unique<TImpl>()) {
    Bundle.ProgramFolder = ExecutableFolder();
    impl_->Instance = std::make_unique<TSocketSingleInstance>(Bundle.ProgramFolder);
    Bundle.Clock = &impl_->Clock;
    Bundle.Events = &impl_->Events;
    Bundle.Display = &impl_->Display;
    Bundle.Dialog = &impl_->Dialog;
    Bundle.Input = &impl_->Input;
    Bundle.Instance = impl_->Instance.get();
    Bundle.Browser = &impl_->Browser;
}

TSdlPlatform::~TSdlPlatform() {
    if (impl_->Events.joystick_ != nullptr) SDL_JoystickClose(impl_->Events.joystick_);
    impl_->Dialog.Close();
    impl_->Display.Close();
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_EVENTS);
}
