/*
 * Keeps one volume shared by all listeners and passes each change on to the backend.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioBackend.h"
#include "platform/core/ComponentType.h"

namespace engine {
namespace {
float g_volume = 1;
}
ENGINE_COMPONENT(AudioListener, "AudioListener");

float AudioListener::volume() {
    return g_volume;
}

void AudioListener::SetVolume(float v) {
    // NaN and infinity become 0, since clamping would let NaN through to the backend.
    g_volume = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
    Audio::Backend().SetMasterVolume(g_volume);
}

}  // namespace engine
