/*
 * Runs the game's frame loop on SDL, either for a fixed number of off-screen frames or in a window
 * until something asks to quit. Run chooses the path, makes a render backend current, then calls
 * Runtime::Step once a frame. In a window, each frame first drains SDL's event queue through
 * WindowLoop::Handle, which turns events into queued input, pause notices and backend calls.
 * Off-screen no events are read, so signal handlers carry the quit request instead. On both paths
 * the current backend is cleared before the SDL objects under it are destroyed, and SDL_Quit comes
 * last.
 */
#include "platform/sdl/Window.h"

#include <SDL.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/core/QuitSignal.h"
#include "platform/core/Runtime.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/present/ScreenQueries.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Screen.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/SdlRenderBackend.h"

// Sections: key and pointer translation; off-screen run; window run.

namespace engine::sdl {

// Looks only at the environment and opens nothing. A variable set to an empty string counts as
// unset.
bool DisplayAvailable() {
    for (const char* v : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* s = std::getenv(v); s && *s) return true;
    return false;
}

namespace {
// The three range cases need the KeyCode letters, digits and F keys to be consecutive, as SDL's
// are: SDLK_c is SDLK_a + 2, so it becomes KeyCode::A + 2. A key with no mapping gives
// KeyCode::None, which Handle still queues.
KeyCode ToKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
        // SDL reports Android's back button as this key, so it acts as Escape.
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        default:
            return KeyCode::None;
    }
}

// Touch fingers get the lowest free pointer slot while down.
struct Fingers {
    // Holds just the fingers now down that got a slot. Handle erases an entry at finger up, which
    // frees its slot number for the next finger.
    std::unordered_map<SDL_FingerID, int> slots;
    // A finger already known keeps its slot. Otherwise the lowest number no entry uses is taken:
    // with slots 0 and 2 held, a new finger gets 1.
    int Acquire(SDL_FingerID f) {
        if (auto it = slots.find(f); it != slots.end()) return it->second;
        for (int i = 0; i < Input::kMaxTouches; ++i) {
            bool used = false;
            for (auto& [k, v] : slots) used = used || v == i;
            if (!used) return slots[f] = i;
        }
        // All slots are taken. The value is not -1 because that id is the mouse pointer's; Handle
        // drops every negative finger id.
        return -2;
    }
    int Find(SDL_FingerID f) const {
        auto it = slots.find(f);
        return it == slots.end() ? -2 : it->second;
    }
};

// Borrows the window, renderer and backend from Run, which destroys them only after the loop
// object is gone.
class WindowLoop {
public:
    WindowLoop(Runtime& rt, SDL_Window* w, SDL_Renderer* r, SdlRenderBackend* b)
        : rt_(rt), win_(w), ren_(r), backend_(b) {}

    // On a high-DPI display the two sizes differ: a 450 x 800 window may have a 900 x 1600 output.
    // Screen gets the output pixels, while the window size is kept for ToScreen, since mouse
    // events come in window units. Run calls this before the first event, and Handle repeats it on
    // every size change.
    void SyncSize() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(ren_, &w, &h);
        SDL_GetWindowSize(win_, &winW_, &winH_);
        Screen::SetSize(w, h);
    }

    // Window coordinates (y down) to screen pixels (y up).
    Vector2 ToScreen(float x, float y) const {
        // With a 450 x 800 window on a 900 x 1600 output both scales are 2, so the point (100,
        // 200) becomes (200, 1600 - 400 = 1200). A zero window size falls back to scale 1 rather
        // than dividing by zero.
        float sx = winW_ > 0 ? static_cast<float>(Screen::width()) / winW_ : 1.f;
        float sy = winH_ > 0 ? static_cast<float>(Screen::height()) / winH_ : 1.f;
        return {x * sx, Screen::height() - y * sy};
    }

    // Returns false for SDL_QUIT alone, which ends Run's loop; every other event, handled or not,
    // returns true.
    bool Handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                return false;
            case SDL_APP_WILLENTERBACKGROUND:
                rt_.SendApplicationPause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                rt_.SendApplicationPause(false);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SyncSize();
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED)
                    backend_->ShowWhole();
                // Minimising is the desktop's going to the background; nobody sees the frames.
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    backend_->SetHidden(true);
                    rt_.SendApplicationPause(true);
                }
                // RESTORED has also matched the test above, so a restored window gets ShowWhole
                // first and is then unhidden and resumed.
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                    backend_->SetHidden(false);
                    rt_.SendApplicationPause(false);
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                backend_->InvalidateFrame();  // the kept frame went with the targets
                break;
            case SDL_MOUSEMOTION:
                // Mouse events that SDL makes up from touches carry SDL_TOUCH_MOUSEID. Letting
                // them through would report one finger twice, as its own slot and as pointer -1,
                // the mouse.
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    Input::QueuePointer(
                        -1, PointerAction::Move,
                        ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    Input::QueuePointer(
                        -1, e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up,
                        ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEWHEEL:
                // The precise values keep fractions of a wheel notch, which touchpads and smooth
                // wheels produce.
                Input::QueueScroll({e.wheel.preciseX, e.wheel.preciseY});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Only a finger down may claim a slot. Motion and up just look it up, so a finger
                // that found no free slot stays ignored until it is lifted, even if a slot is
                // freed meanwhile.
                int id = e.type == SDL_FINGERDOWN ? fingers_.Acquire(e.tfinger.fingerId)
                                                  : fingers_.Find(e.tfinger.fingerId);
                if (id < 0) break;
                // SDL gives finger positions as fractions of the window with y down, so they scale
                // by the screen size directly and skip ToScreen: y = 0.25 on a 1600 pixel screen
                // is 0.75 * 1600 = 1200.
                Vector2 p{e.tfinger.x * Screen::width(), (1 - e.tfinger.y) * Screen::height()};
                PointerAction a = e.type == SDL_FINGERDOWN ? PointerAction::Down
                                  : e.type == SDL_FINGERUP ? PointerAction::Up
                                                           : PointerAction::Move;
                Input::QueuePointer(id, a, p);
                if (e.type == SDL_FINGERUP) fingers_.slots.erase(e.tfinger.fingerId);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat is dropped, so a held key queues one press and, later, one release.
                if (!e.key.repeat) Input::QueueKey(ToKey(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                break;
            default:
                break;
        }
        return true;
    }

private:
    Runtime& rt_;
    SDL_Window* win_;
    SDL_Renderer* ren_;
    SdlRenderBackend* backend_;
    int winW_ = 0, winH_ = 0;
    Fingers fingers_;
};

}  // namespace

namespace {
// SDL turns SIGINT and SIGTERM into quit events, which off-screen loops never read: the signal
// asks the runtime to quit instead, so the game saves and stops as a closed window does. A
// second signal while it quits ends the process at once.
volatile std::sig_atomic_t g_quitAsked = 0;

// Runs in signal context, so whatever is called on the first signal must be async-signal-safe. The
// flag is shared by both signals: a SIGTERM after a SIGINT counts as the second.
void OnQuitSignal(int sig) {
    if (g_quitAsked) {
        // With the default action back, raising the signal again makes the process end by that
        // signal, which its parent can see. Where a signal is blocked during its own handler, it
        // takes effect on return.
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    g_quitAsked = 1;
    RequestQuitFromSignal(sig);
}

// Clears the old state before installing the handlers, so a signal from an earlier run cannot
// count as this run's first. Switching off restores the default action, not whatever handler stood
// before.
void CatchQuitSignals(bool on) {
    g_quitAsked = 0;
    ForgetQuitSignal();  // each run its own
    for (int sig : {SIGINT, SIGTERM}) std::signal(sig, on ? OnQuitSignal : SIG_DFL);
}
}  // namespace

// The current backend is set from a raw pointer, so the caller must hold the returned object and
// hand it to CloseOffscreen. A video driver already named in the environment is kept.
std::unique_ptr<SdlRenderBackend> OpenOffscreen(int width, int height) {
    // Off-screen runs need no display: SDL's dummy video driver and a software target.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "vosk: cannot start SDL video: %s\n", SDL_GetError());
        return nullptr;
    }
    auto backend = SdlRenderBackend::CreateOffscreen(width, height);
    if (!backend) {
        // Printed before SDL_Quit, while SDL still holds the error text.
        std::fprintf(stderr, "vosk: cannot make an off-screen target: %s\n", SDL_GetError());
        SDL_Quit();
        return nullptr;
    }
    Screen::SetSize(width, height);
    RenderBackend::SetCurrent(backend.get());
    CatchQuitSignals(true);  // after SDL_Init, which installs its own
    return backend;
}

// Goes in reverse order of opening: the backend is detached before it is destroyed, and its SDL
// objects go before SDL itself shuts down.
void CloseOffscreen(std::unique_ptr<SdlRenderBackend> backend) {
    CatchQuitSignals(false);
    RenderBackend::SetCurrent(nullptr);
    backend.reset();
    SDL_Quit();
}

// Compares in lower case, so new entries in the list must be lower case too. The name may stand
// anywhere in the string, as in "Mesa llvmpipe".
bool IsSoftwareRasterizer(const std::string& glRenderer) {
    std::string n = glRenderer;
    // The unsigned char cast is needed because std::tolower is undefined for negative values,
    // which a plain char can hold.
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (n.find(cpu) != std::string::npos) return true;
    return false;
}

// Returns 0 on a normal end, 1 when the screenshot fails, 2 when the display, SDL or the target
// cannot be set up, and 128 plus the signal number when a signal stopped an off-screen run.
int Run(Runtime& runtime, const WindowOptions& o) {
    if (o.offscreenFrames > 0) {
        auto backend = OpenOffscreen(o.width, o.height);
        if (!backend) return 2;
        int code = 0;
        // Each step gets the same delta whatever the real time taken, so 60 frames at the default
        // 1/60 advance one second.
        for (int i = 0; i < o.offscreenFrames && !runtime.quitRequested(); ++i)
            runtime.Step(o.offscreenDelta);
        // A signalled run writes no screenshot and follows the shell's convention: SIGINT (2)
        // gives 130, SIGTERM (15) gives 143. The number is copied here because CloseOffscreen
        // forgets it.
        if (int sig = LastQuitSignal()) {
            std::fprintf(stderr, "vosk: stopped by signal %d after the quit notice\n", sig);
            CloseOffscreen(std::move(backend));
            return 128 + sig;
        }
        if (!o.screenshotPath.empty()) {
            // Taken while the backend is still current, hence before CloseOffscreen. A capture of
            // zero width counts as a failure.
            Texture2D shot = ScreenQueries::Capture();
            if (shot.width() == 0 || !EncodePNG(shot, o.screenshotPath)) {
                std::fprintf(stderr, "vosk: cannot write %s\n", o.screenshotPath.c_str());
                code = 1;
            }
        }
        CloseOffscreen(std::move(backend));
        return code;
    }
    if (!DisplayAvailable()) {
        std::fprintf(
            stderr,
            "vosk: no display (DISPLAY and SDL_VIDEODRIVER are unset). Run it in a desktop "
            "session, or use --frames N --screenshot FILE.png to render off-screen.\n");
        return 2;
    }
    // Touches arrive as touches only; the mouse is its own pointer.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "vosk: cannot start SDL video: %s\n", SDL_GetError());
        return 2;
    }
    SDL_Window* win =
        SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                         o.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r =
        win ? SDL_CreateRenderer(
                  win, -1,
                  SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE)
            : nullptr;
    // The hint also reads the SDL_RENDER_DRIVER environment variable, so either way of naming a
    // driver skips this check.
    if (r && !SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
        // With no GPU (a virtual display, a remote desktop) OpenGL runs on the CPU on several
        // threads; SDL's software renderer costs a fraction of that. A driver the user named
        // stands.
        SDL_RendererInfo info{};
        using GetString = const unsigned char* (*)(unsigned);
        auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* name = nullptr;
        // The prefix test covers SDL's "opengl", "opengles" and "opengles2" drivers. glGetString
        // needs a current GL context, so it is called only when the renderer is one of these.
        if (SDL_GetRendererInfo(r, &info) == 0 && info.name &&
            std::string(info.name).rfind("opengl", 0) == 0 && glGetString)
            name = glGetString(0x1F01);  // GL_RENDERER
        if (name && IsSoftwareRasterizer(reinterpret_cast<const char*>(name))) {
            // Logged before the renderer goes, because the name's text belongs to its GL context.
            Debug::Log(std::string("Window: OpenGL runs on the CPU (") +
                       reinterpret_cast<const char*>(name) + "): the software renderer draws");
            // SDL allows one renderer per window, so the old one must go before the next is
            // created.
            SDL_DestroyRenderer(r);
            // SDL would show the software renderer's frames through an OpenGL texture, that is
            // through the same CPU rasteriser again: the window system's own surface shows them
            // for a copy.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        }
    }
    // Last resort when either attempt above failed, this time without asking for target textures.
    if (!r && win) r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        std::fprintf(stderr, "vosk: cannot open a window: %s\n", SDL_GetError());
        if (win) SDL_DestroyWindow(win);
        SDL_Quit();
        return 2;
    }
    {
        // This scope ends before SDL_DestroyRenderer, so the backend and the loop never outlive
        // the renderer they use.
        auto backend = SdlRenderBackend::ForRenderer(r);
        RenderBackend::SetCurrent(backend.get());
        WindowLoop loop(runtime, win, r, backend.get());
        loop.SyncSize();
        SDL_RendererInfo info{};
        // Asks what the renderer really got: vsync was only requested, and the software fallbacks
        // do not request it.
        bool vsync =
            SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        SDL_DisplayMode mode{};
        // A rate of 0 stands for unknown.
        int hz = SDL_GetWindowDisplayMode(win, &mode) == 0 ? mode.refresh_rate : 0;
        Debug::Log(std::string("Window: ") + (info.name ? info.name : "?") + " renderer, " +
                   (vsync ? "vsync"
                          : "no vsync: frames capped at " +
                                std::to_string(Application::targetFrameRate()) + " a second"));
        FramePacer pacer(vsync, hz);
        Uint64 last = SDL_GetPerformanceCounter();
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        bool running = true;
        while (running && !runtime.quitRequested()) {
            SDL_Event e;
            // A quit event does not cut the frame short: the rest of the queue is drained and one
            // more Step runs before the loop condition is tested.
            while (SDL_PollEvent(&e))
                if (!loop.Handle(e)) running = false;
            Uint64 now = SDL_GetPerformanceCounter();
            float dt = static_cast<float>((now - last) / freq);
            last = now;
            runtime.Step(dt);
            // Nothing paces a frame that is not presented, nor a renderer without vsync.
            pacer.EndFrame(!backend->presents(), Application::targetFrameRate());
        }
        // The runtime quits while the window and the current backend still exist, and only then is
        // the backend detached.
        runtime.Quit();
        RenderBackend::SetCurrent(nullptr);
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
    SDL_Quit();
    return 0;
}

}  // namespace engine::sdl
