#include "platform/sdl/Window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

#include "platform/Log.h"
#include "platform/Runtime.h"

namespace engine::sdl {

bool DisplayAvailable() {
    for (const char* v : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* s = std::getenv(v); s && *s) return true;
    return false;
}

namespace {
bool SavePNG(SDL_Renderer* r, int w, int h, const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0 &&
              IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

void Clear(SDL_Renderer* r) {
    SDL_SetRenderDrawColor(r, 18, 20, 24, 255);
    SDL_RenderClear(r);
}
}  // namespace

int Run(Runtime& runtime, const WindowOptions& o) {
    bool offscreen = o.offscreenFrames > 0;
    if (offscreen) {
        // Off-screen runs need no display: SDL's dummy video driver and a software target.
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    } else if (!DisplayAvailable()) {
        std::fprintf(stderr,
                     "vosk: no display (DISPLAY and SDL_VIDEODRIVER are unset). Run it in a desktop "
                     "session, or use --frames N --screenshot FILE.png to render off-screen.\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "vosk: cannot start SDL video: %s\n", SDL_GetError());
        return 2;
    }
    int code = 0;
    if (offscreen) {
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, o.width, o.height, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* r = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
        if (!r) {
            std::fprintf(stderr, "vosk: cannot make an off-screen target: %s\n", SDL_GetError());
            SDL_Quit();
            return 2;
        }
        for (int i = 0; i < o.offscreenFrames && !runtime.quitRequested(); ++i) {
            runtime.Step(o.offscreenDelta);
            Clear(r);
            SDL_RenderPresent(r);
        }
        if (!o.screenshotPath.empty() && !SavePNG(r, o.width, o.height, o.screenshotPath)) {
            std::fprintf(stderr, "vosk: cannot write %s: %s\n", o.screenshotPath.c_str(), SDL_GetError());
            code = 1;
        }
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(target);
    } else {
        SDL_Window* win = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                           o.width, o.height, SDL_WINDOW_RESIZABLE);
        SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
        if (!r && win) r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
        if (!r) {
            std::fprintf(stderr, "vosk: cannot open a window: %s\n", SDL_GetError());
            if (win) SDL_DestroyWindow(win);
            SDL_Quit();
            return 2;
        }
        Uint64 last = SDL_GetPerformanceCounter();
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        bool running = true;
        while (running && !runtime.quitRequested()) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) running = false;
                if (e.type == SDL_APP_WILLENTERBACKGROUND) runtime.SendApplicationPause(true);
                if (e.type == SDL_APP_DIDENTERFOREGROUND) runtime.SendApplicationPause(false);
            }
            Uint64 now = SDL_GetPerformanceCounter();
            float dt = static_cast<float>((now - last) / freq);
            last = now;
            runtime.Step(dt);
            Clear(r);
            SDL_RenderPresent(r);
        }
        runtime.Quit();
        SDL_DestroyRenderer(r);
        SDL_DestroyWindow(win);
    }
    SDL_Quit();
    return code;
}

}  // namespace engine::sdl
