/// Where sound goes. The engine core talks to one AudioBackend: the SDL mixer's when an audio
/// device opened (platform/sdl/MixerAudio.h), otherwise the silent one, which plays nothing but
/// keeps the same state (a voice plays for its clip's length in real time unless it loops), so
/// tests and servers can check what would be heard. Voices are numbered; 0 is never a voice and
/// a finished voice's number is not reused. Main thread only.
#pragma once
#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    /// Starts `clip`; its voice, or 0 when it cannot play.
    virtual uint32_t Play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(uint32_t voice) = 0;
    virtual void SetVolume(uint32_t voice, float volume) = 0;
    virtual bool IsPlaying(uint32_t voice) = 0;
    /// Scales every voice (the listener's volume).
    virtual void SetMasterVolume(float volume) = 0;
    /// The clip is going away: stop its voices and free what was decoded.
    virtual void ReleaseClip(const AudioClip& /*clip*/) {}
};

namespace Audio {
/// The backend in use (the silent one until another is installed).
AudioBackend& Backend();
/// Installs `b` (nullptr: back to silent). Voices of the previous backend are gone.
void SetBackend(std::unique_ptr<AudioBackend> b);
}  // namespace Audio

}  // namespace engine
