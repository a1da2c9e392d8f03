/*
 * Checks which sound a button plays when pressed: the manager's click for an empty list, one of
 * the listed names otherwise, and nothing while the button is not interactable. Presses call the
 * pointer handler directly, and the silent audio backend counts what is playing.
 */
#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "foundation/ButtonsSound.h"
#include "foundation/SoundManager.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/input/PointerEventData.h"
#include "platform/ui/Button.h"

namespace vosk {
namespace {

class ButtonsSoundTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        // With no backend set, Backend() is expected to supply the silent one, whose count the
        // tests read; the cast and assert confirm it.
        engine::Audio::SetBackend(nullptr);
        silent = dynamic_cast<engine::SilentAudioBackend*>(&engine::Audio::Backend());
        ASSERT_NE(silent, nullptr);
        auto* go = engine::GameObject::Create("SoundManager");
        // Kept inactive until clickClip is assigned, so the clip is in place when the manager is
        // activated.
        go->SetActive(false);
        sound = go->AddComponent<SoundManager>();
        sound->clickClip = engine::AudioClip::Load("Sound/Effect/click");
        go->SetActive(true);
        ASSERT_TRUE(sound->clickClip);
        buttonSound = SpawnWith<ButtonsSound>("sound_button");
    }
    void Press() { buttonSound->OnPointerDown(e); }
    SoundManager* sound = nullptr;
    ButtonsSound* buttonSound = nullptr;
    engine::SilentAudioBackend* silent = nullptr;
    engine::PointerEventData e;
};

TEST_F(ButtonsSoundTest, AnEmptyListPlaysTheClick) {
    Press();
    EXPECT_EQ(silent->PlayingCount(), 1);
    EXPECT_TRUE(sound->clipMap.empty());  // the click, not an effect by name
    EXPECT_EQ(buttonSound->button.get(), buttonSound->GetComponent<engine::Button>());
}

TEST_F(ButtonsSoundTest, ANamedListPlaysOneOfItsSoundsEachPress) {
    buttonSound->clip = {"hit", "pop"};
    for (int i = 1; i <= 40; ++i) {
        Press();
        // No frame is stepped between presses, so earlier sounds still count as playing and the
        // total must equal the number of presses.
        ASSERT_EQ(silent->PlayingCount(), i);
    }
    // Forty draws from two names reach both.
    EXPECT_TRUE(sound->clipMap.count("hit") && sound->clipMap.at("hit"));
    EXPECT_TRUE(sound->clipMap.count("pop") && sound->clipMap.at("pop"));
}

TEST_F(ButtonsSoundTest, AButtonThatIsNotInteractablePlaysNothing) {
    buttonSound->GetComponent<engine::Button>()->SetInteractable(false);
    Press();
    // Repeats the press with a named list, so both the click path and the named path are shown to
    // respect the button's state.
    buttonSound->clip = {"hit"};
    Press();
    EXPECT_EQ(silent->PlayingCount(), 0);
}

}  // namespace
}  // namespace vosk
