/// Sound through SDL_mixer. OpenAudio installs the mixer as the engine's audio backend when an
/// audio device opens; otherwise (no device, or SDL_AUDIODRIVER set to "dummy" or "disk", as in
/// tests and on servers) the silent backend stays and the game runs mute.
#pragma once

namespace engine::sdl {

/// True when a device opened and the mixer now plays the game's sound.
bool OpenAudio();
/// Back to the silent backend; closes the device.
void CloseAudio();

}  // namespace engine::sdl
