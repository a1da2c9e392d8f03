/// The one place the game plays sound: looping music chosen by the scene, effect sounds by name
/// under "Sound/Effect/" (cached), the button click, and the one mute switch "BGM" that the
/// options popup toggles for music and effects together. Effects played on a figure use the
/// figure's own audio source, which is tracked so that muting reaches it. Main thread only.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/Singleton.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class AudioListener;
class AudioSource;
class GameObject;
}  // namespace engine

namespace vosk {

class SoundManager : public Singleton<SoundManager> {
public:
    static constexpr const char* CLIP_PATH = "Sound/Effect/";

    engine::Ref<engine::AudioListener> audioListener;
    /// Music; made on the manager's object when not set.
    engine::Ref<engine::AudioSource> bgmSource;
    /// Effects played without a figure; made on the manager's object when not set.
    engine::Ref<engine::AudioSource> effectSource;
    engine::AudioClipRef clickClip;
    /// Clips by effect path or clip name; a path without a clip holds none, so it is looked
    /// up only once.
    std::unordered_map<std::string, engine::AudioClipRef> clipMap;
    bool muteBGM = false, muteEffect = false;
    /// Per-figure sources effects have used.
    std::vector<engine::Ref<engine::AudioSource>> effectSources;
    std::vector<engine::AudioClipRef> bgmClips;
    engine::AudioClipRef titleBGMClip, townBGMClip, exploreBGMClip;

    void Awake() override;

    /// The music of the scene shown now: title, town, explore; in other scenes the music goes on.
    virtual void PlayCurrentSceneBGM();
    /// Unless music is muted: loops `clip` on the music source from its start.
    void PlayBGM(const engine::AudioClipRef& clip);
    /// The same for the clip at a resource path; a missing clip changes nothing.
    void PlayBGM(const std::string& path);

    /// Music and effects together; stores "BGM" (and "EFFECT"), then stops the music or starts
    /// the scene's.
    void MuteBGM(bool mute);
    void MuteBGM() { MuteBGM(!muteBGM); }
    /// Effects alone; stores "EFFECT".
    void MuteEffect(bool mute);
    void MuteEffect() { MuteEffect(!muteEffect); }
    bool GetMuteBGM() const { return muteBGM; }
    bool GetMuteEffect() const { return muteEffect; }

    /// The click, on the figure's source (added when missing) or on the shared one.
    void PlayClick(engine::GameObject* figure = nullptr);
    /// The effect "Sound/Effect/<path>": with a figure on its own source (replacing what it
    /// played, `loop` honoured), else once on the shared source over what plays there.
    void PlayEffect(engine::GameObject* figure, const std::string& path, float volume = 1,
                    bool loop = false);
    void PlayEffect(const std::string& path) { PlayEffect(nullptr, path, 1, false); }
    void PlayEffect(const engine::AudioClipRef& clip);
    void StopEffect(engine::GameObject* figure);
    /// A random clip of `bgmClips`, followed by another when it ends; no caller in the game.
    void PlayRandomLoopBGM();

private:
    engine::AudioSource* FigureSource(engine::GameObject* figure);
    void Track(engine::AudioSource* source);
    engine::Routine WaitBGMEnd();
    engine::Coroutine randomLoop_;
};

}  // namespace vosk
