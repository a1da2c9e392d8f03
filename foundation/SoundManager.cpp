/*
 * Plays music on one looping source and effects either on a shared source or on a figure's own.
 * The two mute flags are checked before a sound starts, so muting has to stop or disable only what
 * is already there. Figure sources enter effectSources when they first play, and MuteEffect walks
 * that list. Random music is a chain: a coroutine waits for the clip to end, then starts the next.
 */
#include "foundation/SoundManager.h"

#include <algorithm>
#include <random>

#include "foundation/FoundationPrefsKey.h"
#include "foundation/ShownScene.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/device/Prefs.h"

namespace vosk {
namespace {

constexpr const char* kMuteKey = FoundationPrefsKey::BGM;
constexpr const char* kEffectKey = FoundationPrefsKey::EFFECT;
constexpr float kClickVolume = 0.4f;

engine::AudioSource* NewSource(engine::GameObject* on) {
    auto* s = on->AddComponent<engine::AudioSource>();
    // Keeps a source added at run time silent until a method here plays it.
    s->SetPlayOnAwake(false);
    return s;
}

}  // namespace

void SoundManager::Awake() {
    Singleton::Awake();
    engine::DontDestroyOnLoad(gameObject());
    if (!audioListener) audioListener = GetComponent<engine::AudioListener>();
    if (!bgmSource) bgmSource = NewSource(gameObject());
    if (!effectSource) effectSource = NewSource(gameObject());
    if (!engine::Prefs::HasKey(kMuteKey)) engine::Prefs::SetInt(kMuteKey, 0);
    // Both flags start from the one stored switch, and must be set before the scene's music is
    // requested, since PlayBGM checks muteBGM.
    muteBGM = muteEffect = engine::Prefs::GetInt(kMuteKey) != 0;
    PlayCurrentSceneBGM();
}

void SoundManager::PlayCurrentSceneBGM() {
    switch (ShownScene::Get()) {
        case SceneId::TITLE:
            PlayBGM(titleBGMClip);
            break;
        case SceneId::TOWN:
            PlayBGM(townBGMClip);
            break;
        case SceneId::EXPLORE:
            PlayBGM(exploreBGMClip);
            break;
        // The arena and a scene change under way (NONE) leave the current music untouched.
        default:
            break;
    }
}

void SoundManager::PlayBGM(const engine::AudioClipRef& clip) {
    if (muteBGM || !bgmSource) return;
    bgmSource->SetClip(clip);
    bgmSource->SetLoop(true);
    bgmSource->Play();
}

void SoundManager::PlayBGM(const std::string& path) {
    if (muteBGM) return;
    if (engine::AudioClipRef clip = engine::AudioClip::Load(path)) PlayBGM(clip);
}

void SoundManager::MuteBGM(bool mute) {
    // Set before PlayCurrentSceneBGM below, which would otherwise still be refused when unmuting.
    muteBGM = mute;
    MuteEffect(mute);
    engine::Prefs::SetInt(kMuteKey, mute ? 1 : 0);
    if (mute) {
        if (bgmSource) bgmSource->Stop();
    } else {
        PlayCurrentSceneBGM();
    }
}

void SoundManager::MuteEffect(bool mute) {
    muteEffect = mute;
    engine::Prefs::SetInt(kEffectKey, mute ? 1 : 0);
    if (mute && effectSource) effectSource->Stop();
    // References to destroyed sources test false; they are dropped first because the loop below
    // dereferences each entry.
    std::erase_if(effectSources, [](const engine::Ref<engine::AudioSource>& s) { return !s; });
    for (auto& s : effectSources) s->SetEnabled(!mute);
}

engine::AudioSource* SoundManager::FigureSource(engine::GameObject* figure) {
    if (auto* s = figure->GetComponent<engine::AudioSource>()) return s;
    return NewSource(figure);
}

// Adds a source once, however many effects it plays, so the list grows with the figures and not
// with the sounds.
void SoundManager::Track(engine::AudioSource* source) {
    for (const auto& s : effectSources)
        if (s.get() == source) return;
    effectSources.emplace_back(source);
}

void SoundManager::PlayClick(engine::GameObject* figure) {
    if (muteEffect) return;
    if (!figure) {
        if (effectSource) effectSource->PlayOneShot(clickClip, kClickVolume);
        return;
    }
    engine::AudioSource* s = FigureSource(figure);
    s->PlayOneShot(clickClip, kClickVolume);
    Track(s);
}

void SoundManager::PlayEffect(engine::GameObject* figure, const std::string& path, float volume,
                              bool loop) {
    if (muteEffect) return;
    // The map is keyed by the path without CLIP_PATH. A failed load is stored as an empty clip, so
    // the next request for it returns at the check below without loading again.
    auto it = clipMap.find(path);
    if (it == clipMap.end())
        it = clipMap.emplace(path, engine::AudioClip::Load(CLIP_PATH + path)).first;
    const engine::AudioClipRef& clip = it->second;
    if (!clip) return;
    if (!figure) {
        if (effectSource) effectSource->PlayOneShot(clip, volume);
        return;
    }
    engine::AudioSource* s = FigureSource(figure);
    s->SetClip(clip);
    s->SetLoop(loop);
    s->SetVolume(volume);
    s->Play();
    Track(s);
}

void SoundManager::PlayEffect(const engine::AudioClipRef& clip) {
    if (muteEffect || !clip) return;
    // Files the clip under its own name, where a later PlayEffect with that name as path finds it.
    // An entry already there is kept.
    clipMap.try_emplace(clip->name(), clip);
    if (effectSource) effectSource->PlayOneShot(clip, 1);
}

void SoundManager::StopEffect(engine::GameObject* figure) {
    if (!figure) return;
    if (auto* s = figure->GetComponent<engine::AudioSource>()) s->Stop();
}

void SoundManager::PlayRandomLoopBGM() {
    // Also ends the chain: after muting stops the music, WaitBGMEnd calls this once more and it
    // returns here. The empty check protects size() - 1 below, which would wrap around at zero.
    if (muteBGM || !bgmSource || bgmClips.empty()) return;
    static std::mt19937 rng{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, bgmClips.size() - 1);
    bgmSource->SetClip(bgmClips[pick(rng)]);
    // A looping clip would never stop playing, and WaitBGMEnd would never move on.
    bgmSource->SetLoop(false);
    bgmSource->Play();
    // A second call while a clip plays replaces the waiting coroutine, so two chains never run
    // together.
    if (randomLoop_) StopCoroutine(randomLoop_);
    randomLoop_ = StartCoroutine(WaitBGMEnd());
}

engine::Routine SoundManager::WaitBGMEnd() {
    do {
        co_await engine::WaitForEndOfFrame();
    } while (bgmSource && bgmSource->isPlaying());
    // Cleared before the next call, which would otherwise stop the very coroutine it is running
    // in.
    randomLoop_ = {};
    PlayRandomLoopBGM();
}

ENGINE_COMPONENT(SoundManager, "SoundManager", ENGINE_FIELD(SoundManager, audioListener),
                 ENGINE_FIELD(SoundManager, bgmSource), ENGINE_FIELD(SoundManager, effectSource),
                 ENGINE_FIELD(SoundManager, clickClip), ENGINE_FIELD(SoundManager, bgmClips),
                 ENGINE_FIELD(SoundManager, titleBGMClip), ENGINE_FIELD(SoundManager, townBGMClip),
                 ENGINE_FIELD(SoundManager, exploreBGMClip));

}  // namespace vosk
