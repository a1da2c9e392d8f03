/// A sound player on an object: one clip (optionally looping) plus overlapping one-shots.
/// Disabling the component or its object stops it; enabling it plays the clip again when
/// `playOnAwake` is set. A muted source plays on at volume 0. Nothing is heard without a clip.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    const AudioClipRef& clip() const { return clip_; }
    /// Takes effect on the next Play.
    void SetClip(AudioClipRef c) { clip_ = std::move(c); }
    float volume() const { return volume_; }
    void SetVolume(float v);
    bool loop() const { return loop_; }
    void SetLoop(bool l) { loop_ = l; }
    bool mute() const { return mute_; }
    void SetMute(bool m);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool p) { playOnAwake_ = p; }

    /// Plays the clip from its start, replacing what the clip played before (one-shots go on).
    /// Nothing while the source is disabled or has no clip.
    void Play();
    /// Stops the clip and every one-shot.
    void Stop();
    /// Plays `c` once at volume x `volumeScale`, over whatever plays.
    void PlayOneShot(const AudioClipRef& c, float volumeScale = 1);
    /// The clip or a one-shot is playing.
    bool isPlaying() const;
    /// The backend voice of the clip (0 when none), for checks against the silent backend.
    uint32_t voice() const { return voice_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static std::vector<FieldInfo> Fields();

private:
    struct Shot {
        uint32_t voice;
        float scale;
    };
    float Effective(float scale) const { return mute_ ? 0.f : volume_ * scale; }

    AudioClipRef clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    uint32_t voice_ = 0;
    std::vector<Shot> shots_;
};

}  // namespace engine
