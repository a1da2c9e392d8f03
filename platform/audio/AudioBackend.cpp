/*
 * Owns the one audio backend in use, which is silent until another is set.
 */
#include "platform/audio/AudioBackend.h"

#include "platform/audio/SilentAudioBackend.h"

namespace engine::Audio {
namespace {
std::unique_ptr<AudioBackend>& Slot() {
    static std::unique_ptr<AudioBackend> b = std::make_unique<SilentAudioBackend>();
    return b;
}
}  // namespace

AudioBackend& Backend() {
    return *Slot();
}

void SetBackend(std::unique_ptr<AudioBackend> b) {
    // Null brings back the silent backend, so Backend() always has an object to return.
    Slot() = b ? std::move(b) : std::make_unique<SilentAudioBackend>();
}

}  // namespace engine::Audio
