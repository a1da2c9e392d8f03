/// The audio backend without a device: plays nothing, keeps the state. A voice counts as playing
/// until its clip's length has passed on the runtime's real-time clock, or until stopped when it
/// loops; volumes are kept so tests can read them.
#pragma once
#include <unordered_map>

#include "platform/audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend final : public AudioBackend {
public:
    const char* name() const override { return "silent"; }
    uint32_t Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(uint32_t voice) override;
    void SetVolume(uint32_t voice, float volume) override;
    bool IsPlaying(uint32_t voice) override;
    void SetMasterVolume(float volume) override { master_ = volume; }
    void ReleaseClip(const AudioClip& clip) override;

    /// Volume of a playing voice (master included); 0 for no voice.
    float VolumeOf(uint32_t voice) const;
    /// The clip of a playing voice, or nullptr.
    const AudioClip* ClipOf(uint32_t voice) const;
    /// Voices still playing now.
    int PlayingCount();

private:
    struct Voice {
        const AudioClip* clip;
        double start;
        float length;
        float volume;
        bool loop;
    };
    bool Over(const Voice& v) const;
    std::unordered_map<uint32_t, Voice> voices_;
    uint32_t next_ = 1;
    float master_ = 1;
};

}  // namespace engine
