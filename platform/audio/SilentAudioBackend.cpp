/*
 * Simulates playback with bookkeeping alone: a voice is a start time and a length, and nothing
 * ticks. Over compares them with the clock whenever someone asks. Play, IsPlaying and PlayingCount
 * also erase ended voices, while the const readers just treat them as absent.
 */
#include "platform/audio/SilentAudioBackend.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/core/Time.h"

namespace engine {
namespace {
double Now() {
    return Time::State().realtimeSinceStartup;
}
}  // namespace

bool SilentAudioBackend::Over(const Voice& v) const {
    double now = Now();
    // A 2 s voice started at 10 is over from 12 on; a looping one lasts until Stop or ReleaseClip.
    return !v.loop && (now - v.start >= v.length || now < v.start);  // clock restarted: over
}

uint32_t SilentAudioBackend::Play(const AudioClip& clip, float volume, bool loop) {
    std::erase_if(voices_, [this](const auto& kv) { return Over(kv.second); });
    uint32_t id = next_++;
    // After 4294967295 the counter wraps to 0, which means "no voice", so it moves on to 1.
    if (next_ == 0) next_ = 1;
    voices_[id] = Voice{&clip, Now(), clip.length(), volume, loop};
    return id;
}

void SilentAudioBackend::Stop(uint32_t voice) {
    voices_.erase(voice);
}

void SilentAudioBackend::SetVolume(uint32_t voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

bool SilentAudioBackend::IsPlaying(uint32_t voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    if (!Over(it->second)) return true;
    voices_.erase(it);
    return false;
}

void SilentAudioBackend::ReleaseClip(const AudioClip& clip) {
    // Must run before the clip dies, as voices hold a bare pointer that ClipOf hands out.
    std::erase_if(voices_, [&](const auto& kv) { return kv.second.clip == &clip; });
}

float SilentAudioBackend::VolumeOf(uint32_t voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() || Over(it->second) ? 0.f : it->second.volume * master_;
}

const AudioClip* SilentAudioBackend::ClipOf(uint32_t voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() || Over(it->second) ? nullptr : it->second.clip;
}

int SilentAudioBackend::PlayingCount() {
    std::erase_if(voices_, [this](const auto& kv) { return Over(kv.second); });
    return static_cast<int>(voices_.size());
}

}  // namespace engine
