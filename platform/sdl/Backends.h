/// The engine's backends that need no open device, installed by one call at start-up: SDL2_image
/// as the image codec, SDL2_ttf as the font measure, and the presentation system in the runtime's
/// slot. Every owner of a runtime (the game, the wave simulator, the benchmarks, the fuzz targets,
/// the test suites) calls it before making one. The window's drawing and the mixer's sound are
/// installed when they open (Run, RunScript, OpenAudio).
#pragma once

namespace engine::sdl {

/// Installs the backends above. Calling it again installs the same ones: nothing changes, cached
/// fonts stay open.
void InstallBackends();

}  // namespace engine::sdl
