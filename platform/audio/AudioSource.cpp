/*
 * Drives backend voices for one component: a main voice for its clip and a list of one-shots, each
 * with its own scale. Volume and mute changes are pushed to all of them through Effective, and
 * disabling or destroying the component stops them. Voices that end by themselves are noticed only
 * when the backend is asked.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioBackend.h"

namespace engine {

std::vector<FieldInfo> AudioSource::Fields() {
    return {MakeField("clip", &AudioSource::clip_), MakeField("volume", &AudioSource::volume_),
            MakeField("loop", &AudioSource::loop_), MakeField("mute", &AudioSource::mute_),
            MakeField("playOnAwake", &AudioSource::playOnAwake_)};
}
[[maybe_unused]] static const bool registered =
    RegisterComponent<AudioSource>("AudioSource", AudioSource::Fields());

void AudioSource::SetVolume(float v) {
    volume_ = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
    AudioBackend& b = Audio::Backend();
    if (voice_) b.SetVolume(voice_, Effective(1));
    // Each shot keeps its scale for this: at volume 0.5, a shot of scale 0.8 goes to 0.4.
    for (const Shot& s : shots_) b.SetVolume(s.voice, Effective(s.scale));
}

void AudioSource::SetMute(bool m) {
    mute_ = m;
    // Sends the volumes again; `volume_` itself is kept through a mute, so unmuting restores it.
    SetVolume(volume_);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled() || !clip_) return;
    AudioBackend& b = Audio::Backend();
    if (voice_) b.Stop(voice_);
    voice_ = b.Play(*clip_, Effective(1), loop_);
}

void AudioSource::Stop() {
    AudioBackend& b = Audio::Backend();
    if (voice_) b.Stop(voice_);
    voice_ = 0;
    for (const Shot& s : shots_) b.Stop(s.voice);
    shots_.clear();
}

void AudioSource::PlayOneShot(const AudioClipRef& c, float volumeScale) {
    if (!isActiveAndEnabled() || !c) return;
    AudioBackend& b = Audio::Backend();
    // Drops ended shots first, or the list would grow with each call until Stop.
    std::erase_if(shots_, [&](const Shot& s) { return !b.IsPlaying(s.voice); });
    float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.f) : 0.f;
    if (uint32_t v = b.Play(*c, Effective(scale), false)) shots_.push_back({v, scale});
}

bool AudioSource::isPlaying() const {
    AudioBackend& b = Audio::Backend();
    if (voice_ && b.IsPlaying(voice_)) return true;
    return std::any_of(shots_.begin(), shots_.end(),
                       [&](const Shot& s) { return b.IsPlaying(s.voice); });
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}
void AudioSource::OnDisable() {
    Stop();
}
void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace engine
