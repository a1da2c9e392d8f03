/*
 * Plays the engine's clips through SDL_mixer and hands out voice ids that can outlast the channels
 * they play on. OpenAudio looks for an output, starts SDL's audio and the mixer, and only then
 * installs a MixerBackend, whose destructor shuts both down again. Play decodes a clip on its
 * first use, puts it on a channel and records the pairing both ways, in owner_ and channelOf_.
 * Later calls on a voice compare the two through Channel, so an old id cannot touch a newer sound.
 */
#include "platform/sdl/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>  // getuid

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace engine::sdl {
namespace {

// Whether there is anywhere to play sound: a sound server's socket, an ALSA playback device, or
// an ALSA setup of the user's own. Starting SDL's audio with none costs ~90 ms for nothing: its
// device watcher sleeps in 100 ms steps and must be waited for when audio stops again.
bool SoundOutputPossible() {
    namespace fs = std::filesystem;
    // The error code overloads keep a missing or unreadable path from throwing: it counts as not
    // found.
    std::error_code ec;
    // The server named here may be on another machine, with no local socket to find, so the
    // variable alone is enough.
    if (const char* s = std::getenv("PULSE_SERVER"); s && *s) return true;
    std::vector<fs::path> dirs = {"/run/user/" + std::to_string(getuid()), "/run", "/var/run"};
    if (const char* x = std::getenv("XDG_RUNTIME_DIR"); x && *x) dirs.insert(dirs.begin(), x);
    for (const fs::path& d : dirs)
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (fs::exists(d / socket, ec)) return true;
    if (const char* home = std::getenv("HOME"); home && *home)
        if (fs::exists(fs::path(home) / ".asoundrc", ec)) return true;
    if (fs::exists("/etc/asound.conf", ec)) return true;
    for (auto it = fs::directory_iterator("/dev/snd", ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        // ALSA names its PCM nodes by card, device and direction: pcmC0D0p plays, pcmC0D0c
        // records, so a machine with only a microphone does not count. The prefix test comes
        // first, so back() never meets an empty name.
        if (name.rfind("pcmC", 0) == 0 && name.back() == 'p') return true;
    }
    return false;
}

// Made only once the device is open, since the constructor allocates mixer channels; from then on
// it owns the device.
class MixerBackend final : public AudioBackend {
public:
    MixerBackend() {
        // Sized by the count the mixer reports. An owner of 0 means no voice has used the channel,
        // as ids start at 1.
        owner_.assign(static_cast<size_t>(Mix_AllocateChannels(32)), 0);
        volume_.assign(owner_.size(), 1.f);
    }
    ~MixerBackend() override {
        // The order matters: channels stop before their chunks are freed, and chunks go before the
        // device closes. Clips that failed to decode have a null chunk.
        Mix_HaltChannel(-1);
        for (auto& [clip, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    const char* name() const override { return "SDL_mixer"; }

    uint32_t Play(const AudioClip& clip, float volume, bool loop) override {
        Mix_Chunk* chunk = ChunkOf(clip);
        if (!chunk) return 0;
        // Channel -1 asks for any free one; a loop count of -1 repeats without end, 0 plays once.
        int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (ch < 0) {
            // Every channel busy: make room rather than drop the sound.
            int n = Mix_AllocateChannels(static_cast<int>(owner_.size()) * 2);
            // Both arrays must stay as long as the channel count: 32 busy channels become 64, the
            // new ones without an owner.
            owner_.resize(static_cast<size_t>(n), 0);
            volume_.resize(owner_.size(), 1.f);
            ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
            if (ch < 0) return 0;
        }
        uint32_t id = next_++;
        // 0 is the answer for "not played", so the counter skips it when it wraps.
        if (next_ == 0) next_ = 1;
        // This retires the voice that played here before. If voice 5 ended on channel 3 and voice
        // 9 now takes it, channelOf_[5] is still 3 but owner_[3] is 9, so Stop(5) leaves voice 9
        // alone.
        owner_[static_cast<size_t>(ch)] = id;
        channelOf_[id] = ch;
        volume_[static_cast<size_t>(ch)] = volume;
        // A mixer channel keeps the volume of its last sound, so each new voice must set its own.
        Apply(ch);
        return id;
    }
    void Stop(uint32_t voice) override {
        int ch = Channel(voice);
        if (ch >= 0) Mix_HaltChannel(ch);
        channelOf_.erase(voice);
    }
    void SetVolume(uint32_t voice, float volume) override {
        int ch = Channel(voice);
        if (ch < 0) return;
        volume_[static_cast<size_t>(ch)] = volume;
        Apply(ch);
    }
    bool IsPlaying(uint32_t voice) override {
        int ch = Channel(voice);
        if (ch >= 0 && Mix_Playing(ch)) return true;
        // A voice found finished is forgotten here, so its entry does not stay in the map.
        channelOf_.erase(voice);
        return false;
    }
    void SetMasterVolume(float v) override {
        master_ = v;
        for (size_t ch = 0; ch < owner_.size(); ++ch) Apply(static_cast<int>(ch));
    }
    // Stops the channels holding the clip's chunk before freeing it, as the mixer would otherwise
    // read freed samples. The cache is keyed by the clip's address, so an entry left behind could
    // answer for a later clip at the same address.
    void ReleaseClip(const AudioClip& clip) override {
        auto it = chunks_.find(&clip);
        if (it == chunks_.end()) return;
        if (it->second) {
            for (size_t ch = 0; ch < owner_.size(); ++ch)
                if (Mix_GetChunk(static_cast<int>(ch)) == it->second)
                    Mix_HaltChannel(static_cast<int>(ch));
            Mix_FreeChunk(it->second);
        }
        chunks_.erase(it);
    }

private:
    // The voice's channel while the channel still belongs to it, else -1.
    int Channel(uint32_t voice) const {
        auto it = channelOf_.find(voice);
        if (it == channelOf_.end()) return -1;
        return owner_[static_cast<size_t>(it->second)] == voice ? it->second : -1;
    }
    void Apply(int ch) {
        // Clamped after the product, so a voice at 1.5 under a master of 0.5 plays at 0.75, which
        // is 96 of the mixer's 128. The lower bound matters too: Mix_Volume takes a negative value
        // as a question and sets nothing.
        float v = std::clamp(volume_[static_cast<size_t>(ch)] * master_, 0.f, 1.f);
        Mix_Volume(ch, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
    }
    Mix_Chunk* ChunkOf(const AudioClip& clip) {
        auto it = chunks_.find(&clip);
        if (it != chunks_.end()) return it->second;
        Mix_Chunk* c = Mix_LoadWAV(clip.file().c_str());
        if (!c) Debug::LogError("Audio: cannot decode '" + clip.file() + "': " + Mix_GetError());
        chunks_[&clip] = c;  // a failure is remembered: logged once
        return c;
    }

    std::unordered_map<const AudioClip*, Mix_Chunk*> chunks_;
    std::unordered_map<uint32_t, int> channelOf_;
    std::vector<uint32_t> owner_;  // voice on each channel
    std::vector<float> volume_;
    uint32_t next_ = 1;
    float master_ = 1;
};

}  // namespace

bool OpenAudio() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0)) {
        Debug::Log("Audio: no device wanted (SDL_AUDIODRIVER=" + std::string(driver) +
                   "); sound is silent");
        return false;
    }
    // A driver asked for by name is always tried.
    if (!(driver && *driver) && !SoundOutputPossible()) {
        Debug::LogWarning("Audio: no sound device or sound server found; sound is silent");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(std::string("Audio: no audio device (") + SDL_GetError() +
                          "); sound is silent");
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    // A buffer of 1024 frames at 44100 Hz adds about 23 ms before a sound is heard.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Debug::LogWarning(std::string("Audio: cannot open the device (") + Mix_GetError() +
                          "); sound is silent");
        // No MixerBackend exists yet to do this in its destructor.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Audio::SetBackend(std::make_unique<MixerBackend>());
    return true;
}

void CloseAudio() {
    // Compared by name, so a backend other than the mixer stays in place.
    if (std::strcmp(Audio::Backend().name(), "SDL_mixer") == 0) Audio::SetBackend(nullptr);
}

}  // namespace engine::sdl
