/*
 * Checks SoundManager against the silent audio backend, which can be asked for the clip of a voice
 * and for the number of voices playing. Most tests build the manager with Make, and one loads the
 * title scene instead. The BGM pref holds the mute switch, 0 for sound and 1 for mute, so a test
 * that needs a stored value writes it before the manager starts.
 */
#include <gtest/gtest.h>

#include "TestDataDir.h"
#include "foundation/SoundManager.h"
#include "game/FreeTownRecord.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/device/Prefs.h"

namespace vosk {
namespace {

class SoundManagerTest : public TestDataDir {
protected:
    void SetUp() override {
        TestDataDir::SetUp();
        // With no backend set, the next Backend() call has to supply the silent one, which the
        // cast and the assertion confirm.
        engine::Audio::SetBackend(nullptr);
        silent = dynamic_cast<engine::SilentAudioBackend*>(&engine::Audio::Backend());
        ASSERT_NE(silent, nullptr);
        title = engine::AudioClip::Load("Sound/BGM/title");
        town = engine::AudioClip::Load("Sound/BGM/town");
        ASSERT_TRUE(title && town);
    }
    // No game manager here: the loaded scene's index names the scene.
    SoundManager* Make(int sceneIndex) {
        engine::SceneManager::GetActiveScene().buildIndex = sceneIndex;
        auto* go = engine::GameObject::Create("SoundManager");
        // The object stays inactive while the clips are assigned, so the manager first runs with
        // all of them in place.
        go->SetActive(false);
        auto* sm = go->AddComponent<SoundManager>();
        sm->titleBGMClip = title;
        sm->townBGMClip = town;
        sm->exploreBGMClip = engine::AudioClip::Load("Sound/BGM/explore");
        sm->clickClip = engine::AudioClip::Load("Sound/Effect/click");
        go->SetActive(true);
        return sm;
    }
    const engine::AudioClip* Music(SoundManager* sm) {
        // Null stands for silence; the voice is looked up only while the source is playing.
        return sm->bgmSource->isPlaying() ? silent->ClipOf(sm->bgmSource->voice()) : nullptr;
    }
    engine::Runtime rt;
    engine::SilentAudioBackend* silent = nullptr;
    engine::AudioClipRef title, town;
};

TEST_F(SoundManagerTest, FirstStartStoresTheSwitchAndPlaysTitleMusic) {
    SoundManager* sm = Make(0);
    EXPECT_TRUE(engine::Prefs::HasKey("BGM"));
    EXPECT_EQ(engine::Prefs::GetInt("BGM", -1), 0);
    EXPECT_FALSE(sm->GetMuteBGM());
    EXPECT_EQ(Music(sm), title.get());
    EXPECT_TRUE(sm->bgmSource->loop());
}

TEST_F(SoundManagerTest, TheShippedTitleSceneNamesItsClipsAndPlaysTheTitleMusic) {
    // A stored game: a first start would play the opening cut scene's music instead.
    ASSERT_TRUE(test::StoreFreeTownRecord());
    ASSERT_TRUE(rt.LoadScene(0));
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "Title");
    rt.Run(1.f);
    ASSERT_TRUE(SoundManager::HasInstance());
    SoundManager* sm = SoundManager::Instance();
    EXPECT_EQ(Music(sm), title.get()) << "one second into the title, its music plays";
    EXPECT_TRUE(sm->bgmSource->loop());
    EXPECT_EQ(sm->townBGMClip, town);
    EXPECT_TRUE(sm->exploreBGMClip);
    ASSERT_TRUE(sm->clickClip);
    sm->PlayClick();
    EXPECT_EQ(silent->PlayingCount(), 2) << "the music and the click";
}

TEST_F(SoundManagerTest, StoredMuteSilencesMusicAndEffectsWhateverEffectHolds) {
    engine::Prefs::SetInt("BGM", 1);
    // EFFECT says unmuted here and is overruled: the BGM value decides both switches at the start.
    engine::Prefs::SetInt("EFFECT", 0);
    SoundManager* sm = Make(0);
    EXPECT_TRUE(sm->GetMuteBGM());
    EXPECT_TRUE(sm->GetMuteEffect());
    EXPECT_EQ(Music(sm), nullptr);
    sm->PlayEffect("click");
    sm->PlayClick();
    sm->PlayBGM(town);
    EXPECT_EQ(silent->PlayingCount(), 0);
}

TEST_F(SoundManagerTest, UnmutingStoresTheSwitchAndStartsOnlyTheSceneMusic) {
    struct Case {
        int scene;
        const engine::AudioClip* music;
    };
    // Scene 3 has no music of its own, so unmuting there must start nothing.
    const Case cases[] = {{3, nullptr}, {1, town.get()}, {0, title.get()}};
    for (const Case& c : cases) {
        // MuteBGM() without an argument flips the switch, so with a stored mute the first call
        // below unmutes and the second mutes again.
        engine::Prefs::SetInt("BGM", 1);
        SoundManager* sm = Make(c.scene);
        sm->MuteBGM();
        EXPECT_EQ(engine::Prefs::GetInt("BGM", -1), 0) << c.scene;
        EXPECT_EQ(engine::Prefs::GetInt("EFFECT", -1), 0) << c.scene;
        EXPECT_FALSE(sm->GetMuteEffect());
        EXPECT_EQ(Music(sm), c.music) << c.scene;
        sm->MuteBGM();
        EXPECT_EQ(Music(sm), nullptr);
        EXPECT_EQ(engine::Prefs::GetInt("BGM"), 1);
        EXPECT_EQ(engine::Prefs::GetInt("EFFECT"), 1);
        // Removed at once, so that the next round's manager does not start beside this one.
        engine::DestroyImmediate(sm->gameObject());
    }
}

TEST_F(SoundManagerTest, MutingReachesFigureSourcesAndForgetsDestroyedFigures) {
    SoundManager* sm = Make(3);
    auto* figure = engine::GameObject::Create("Zombie");
    sm->PlayEffect(figure, "click", 0.5f, true);
    // The figure was created bare, so PlayEffect must have added this source.
    auto* source = figure->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(source->playOnAwake());

    sm->MuteBGM(true);
    // Muting works through the source's enabled flag, which unmuting gives back below.
    EXPECT_FALSE(source->enabled());
    EXPECT_FALSE(source->isPlaying());
    sm->MuteBGM(false);
    EXPECT_TRUE(source->enabled());

    auto* gone = engine::GameObject::Create("Gone");
    sm->PlayClick(gone);
    // Zombie and Gone account for the two entries; once Gone is destroyed, the mute call leaves
    // Zombie's alone.
    EXPECT_EQ(sm->effectSources.size(), 2u);
    engine::DestroyImmediate(gone);
    sm->MuteEffect(true);
    EXPECT_EQ(sm->effectSources.size(), 1u);
}

TEST_F(SoundManagerTest, EffectOnAFigureReplacesWhatItPlayed) {
    SoundManager* sm = Make(3);
    auto* figure = engine::GameObject::Create("Turret");
    sm->PlayEffect(figure, "click", 1, true);
    auto* source = figure->GetComponent<engine::AudioSource>();
    // The voice number is kept because the source will hold another one after the next call, and
    // the old voice must be seen to have stopped.
    uint32_t looping = source->voice();
    sm->PlayEffect(figure, "click", 0.3f, false);
    EXPECT_EQ(silent->ClipOf(looping), nullptr);
    EXPECT_FALSE(source->loop());
    EXPECT_FLOAT_EQ(source->volume(), 0.3f);
    EXPECT_EQ(silent->PlayingCount(), 1);
}

TEST_F(SoundManagerTest, EffectsAreCachedAndAMissingOneStaysEmpty) {
    SoundManager* sm = Make(3);
    sm->PlayEffect("click");
    sm->PlayEffect("no_such_effect");
    sm->PlayEffect(engine::GameObject::Create("Unit"), "no_such_effect", 1, true);
    ASSERT_EQ(sm->clipMap.count("click"), 1u);
    EXPECT_EQ(sm->clipMap["click"], engine::AudioClip::Load("Sound/Effect/click"));
    // The count is checked before operator[] is used, since that would itself insert a null entry
    // for an absent name and hide a miss that was never cached.
    ASSERT_EQ(sm->clipMap.count("no_such_effect"), 1u);
    EXPECT_EQ(sm->clipMap["no_such_effect"], nullptr);
    EXPECT_EQ(silent->PlayingCount(), 1);    // the click only
    sm->PlayBGM("Sound/BGM/no_such_music");  // changes nothing
    EXPECT_EQ(Music(sm), nullptr);
}

TEST_F(SoundManagerTest, RandomPlaylistStartsAnotherClipWhenOneEnds) {
    SoundManager* sm = Make(3);
    sm->bgmClips = {engine::AudioClip::Load("Sound/Effect/click")};  // 0.04 s
    sm->PlayRandomLoopBGM();
    // With one clip in the list the next pick is the same clip, so the restart shows in the voice
    // number and not in the clip.
    uint32_t first = sm->bgmSource->voice();
    ASSERT_NE(first, 0u);
    EXPECT_FALSE(sm->bgmSource->loop());
    // 0.2 s is five times the clip's length, so the first voice has ended by now and another has
    // taken over.
    rt.Run(0.2f, 1.f / 60);
    EXPECT_NE(sm->bgmSource->voice(), first);
    EXPECT_TRUE(sm->bgmSource->isPlaying());
    sm->MuteBGM(true);
    // As long as the run before: a playlist that ignored the mute would have started a clip again.
    rt.Run(0.2f, 1.f / 60);
    EXPECT_FALSE(sm->bgmSource->isPlaying());
}

}  // namespace
}  // namespace vosk
