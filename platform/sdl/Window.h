/// The SDL backend of the frame loop: a real window, or an off-screen software target for
/// checks without a display. The only place (with its sibling files) that includes SDL.
#pragma once
#include <memory>
#include <string>

namespace engine {
class Runtime;
}

namespace engine::sdl {

class SdlRenderBackend;

struct WindowOptions {
    std::string title = "Vosk";
    int width = 450;
    int height = 800;
    /// Frames to run off-screen (0: open a window and run until closed).
    int offscreenFrames = 0;
    float offscreenDelta = 1.f / 60.f;
    /// Written after the last off-screen frame when not empty.
    std::string screenshotPath;
};

/// True when a video driver can be used: SDL_VIDEODRIVER set, or a DISPLAY / WAYLAND_DISPLAY.
bool DisplayAvailable();

/// Starts SDL on the dummy video driver with a `width` x `height` software target as the current
/// render backend and screen; nullptr (the reason printed) on failure.
std::unique_ptr<SdlRenderBackend> OpenOffscreen(int width, int height);
/// Undoes OpenOffscreen.
void CloseOffscreen(std::unique_ptr<SdlRenderBackend> backend);

/// Whether an OpenGL renderer string names a rasteriser on the CPU (Mesa's llvmpipe, softpipe,
/// swrast): there SDL's own software renderer draws the same frames for far less CPU.
bool IsSoftwareRasterizer(const std::string& glRenderer);

/// Runs the loop; returns the process exit code.
int Run(Runtime& runtime, const WindowOptions& options);

}  // namespace engine::sdl
