// The options popup in the running game: sound, notifications and language from their buttons,
// the sign-in state, and the developer panel that only a test-mode run reveals after five quick
// taps.
#include <gtest/gtest.h>

#include "foundation/FoundationPrefsKey.h"
#include "foundation/SoundManager.h"
#include "foundation/TextManager.h"
#include "game/PrefsKey.h"
#include "platform/core/GameObject.h"
#include "platform/device/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/HudScene.h"
#include "ui/PopupOption.h"

namespace vosk {
namespace {

// Adds the options popup and its hidden tap spot to the running game. Wave 4 gives the developer
// panel a value that differs from its lower limit of 1.
class PopupOptionTest : public test::HudScene {
protected:
    void SetUp() override {
        HudScene::SetUp();
        NewGame();
        gm->SetCurrentWave(4);
    }
    PopupOption* OpenOption() {
        auto* option = dynamic_cast<PopupOption*>(popups->Open("option"));
        EXPECT_NE(option, nullptr);
        // Lets the opening animation finish before a test touches the buttons.
        Run(0.4f);
        return option;
    }
    /// Taps the hidden spot `n` times, a frame apart.
    void TapHidden(PopupOption* option, int n) {
        for (int i = 0; i < n; ++i) {
            // Calls the button's handler directly, without a touch, so the count does not depend
            // on where the spot lies on the screen.
            option->cheatButton->onClick.Invoke();
            Run(kDt);
        }
    }
    static bool ShownObj(const engine::Ref<engine::GameObject>& go) {
        // An unset reference counts as not shown, so the check never follows a null.
        return go && go->activeSelf();
    }
};

TEST_F(PopupOptionTest, SoundButtonMutesAndTheMarkFollows) {
    PopupOption* option = OpenOption();
    ASSERT_NE(option, nullptr);
    EXPECT_FALSE(ShownObj(option->muteObj));
    ASSERT_TRUE(input.TapObject(option->soundButton->gameObject()));
    EXPECT_TRUE(SoundManager::Instance()->GetMuteBGM());
    EXPECT_TRUE(ShownObj(option->muteObj));
    // The stored value is 1 while muted; the default of 0 passed here would fail the check if
    // nothing had been written.
    EXPECT_EQ(engine::Prefs::GetInt("BGM", 0), 1) << "stored, so it outlives the run";
    option->ClickSound();
    EXPECT_FALSE(SoundManager::Instance()->GetMuteBGM());
    EXPECT_FALSE(ShownObj(option->muteObj));
}

TEST_F(PopupOptionTest, NotificationsNeverStoredCountAsOnAndOneTapStoresOff) {
    // Puts the store in the state of a player who never touched the switch; reading it back must
    // then mean "on".
    engine::Prefs::DeleteKey(PrefsKey::LOCAL_PUSH);
    PopupOption* option = OpenOption();
    EXPECT_TRUE(PopupOption::isLocalPush());
    EXPECT_FALSE(ShownObj(option->localPushOffObj));
    option->ClickPush();
    // The default of -1 separates a stored 0 from a key that is still missing.
    EXPECT_EQ(engine::Prefs::GetInt(PrefsKey::LOCAL_PUSH, -1), 0);
    EXPECT_TRUE(ShownObj(option->localPushOffObj));
    option->ClickPush();
    EXPECT_EQ(engine::Prefs::GetInt(PrefsKey::LOCAL_PUSH, -1), 1);
    EXPECT_FALSE(ShownObj(option->localPushOffObj));
}

TEST_F(PopupOptionTest, TheLanguageListOffersTheTablesLanguagesAndStoresTheChoice) {
    PopupOption* option = OpenOption();
    EXPECT_FALSE(ShownObj(option->localeSelectObj));
    option->ClickLocale();
    EXPECT_TRUE(ShownObj(option->localeSelectObj));
    // The entries of the list are named by the number of their language, which the loop below
    // casts back to a Locale.
    engine::Transform* english = option->localeSelectObj->transform().Find("0");
    ASSERT_NE(english, nullptr);
    EXPECT_TRUE(english->gameObject()->activeSelf());
    for (const char* other : {"1", "2", "3", "4", "5"}) {
        engine::Transform* t = option->localeSelectObj->transform().Find(other);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->gameObject()->activeSelf(),
                  TextManager::IsAvailable(static_cast<Locale>(std::stoi(other))))
            << "a language without texts is not offered: " << other;
    }
    // Stores another language first, so that reading 0 afterwards proves the choice was written.
    engine::Prefs::SetInt(FoundationPrefsKey::LOCALE, 3);
    option->ClickLocaleLanguage(english->gameObject()->GetComponent<engine::Text>());
    EXPECT_EQ(engine::Prefs::GetInt(FoundationPrefsKey::LOCALE, -1), 0);
    EXPECT_FALSE(ShownObj(option->localeSelectObj));
    EXPECT_EQ(option->localeText->text(), "English");
}

TEST_F(PopupOptionTest, TheSignInStateShowsTheMatchingButton) {
    PopupOption* option = OpenOption();
    // Offline here: not signed in.
    EXPECT_EQ(option->googleLoginStateText->text(), TextManager::Get("google_login_description"));
    EXPECT_TRUE(ShownObj(option->loginButton));
    EXPECT_FALSE(ShownObj(option->logoutButton));
    EXPECT_EQ(option->versionText->text(), "Version " + engine::Application::version());
}

TEST_F(PopupOptionTest, FiveQuickTapsRevealNothingOutsideTestMode) {
    ASSERT_FALSE(gm->TESTMODE);
    PopupOption* option = OpenOption();
    // One tap more than the panel needs in test mode, then a pause longer than the counting
    // window, so a late reveal would be seen too.
    TapHidden(option, 6);
    Run(1.5f);
    EXPECT_FALSE(ShownObj(option->cheatObj)) << "the player's game has no developer panel";
}

TEST_F(PopupOptionTest, InTestModeFiveQuickTapsRevealThePanelOnTheCurrentWave) {
    gm->TESTMODE = true;
    PopupOption* option = OpenOption();
    EXPECT_FALSE(ShownObj(option->cheatObj));
    TapHidden(option, 5);
    // One more frame gives the panel the chance to appear after the fifth tap.
    Run(kDt);
    EXPECT_TRUE(ShownObj(option->cheatObj));
    EXPECT_EQ(option->currentStage, 4);
    EXPECT_EQ(option->stageText->text(), "4");
    // The count starts again at 0 once the panel is revealed, so the taps that opened it do not
    // carry over.
    EXPECT_EQ(option->currentCheatClickCount, 0);

    option->Close();
    Run(0.4f);
    option = OpenOption();
    EXPECT_FALSE(ShownObj(option->cheatObj)) << "hidden again at every opening";
    gm->TESTMODE = false;
}

TEST_F(PopupOptionTest, FourTapsAPauseAndOneMoreStartANewCount) {
    gm->TESTMODE = true;
    PopupOption* option = OpenOption();
    TapHidden(option, 4);
    // 1.2 s without a tap is longer than the wait allowed between taps, so the four taps are
    // dropped.
    Run(1.2f);
    EXPECT_EQ(option->currentCheatClickCount, 0) << "the watcher gave up";
    TapHidden(option, 1);
    // The count is 1 and not 5: the tap after the pause does not complete the earlier four.
    EXPECT_EQ(option->currentCheatClickCount, 1);
    Run(1.2f);
    EXPECT_FALSE(ShownObj(option->cheatObj));
    gm->TESTMODE = false;
}

TEST_F(PopupOptionTest, ThePanelsButtonsReachTheGame) {
    gm->TESTMODE = true;
    PopupOption* option = OpenOption();
    TapHidden(option, 5);
    Run(kDt);
    // Finds a button by its path under the panel and runs its handler. A failed assertion here
    // leaves the lambda alone, not the test, but is still reported with the path.
    auto tap = [&](const char* path) {
        engine::Transform* t = option->cheatObj->transform().Find(path);
        ASSERT_NE(t, nullptr) << path;
        t->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
    };
    tap("Explore");
    EXPECT_TRUE(gm->IsCheat(Cheat::Type::EXPLORE));
    // The same button switches the cheat off again.
    tap("Explore");
    EXPECT_FALSE(gm->IsCheat(Cheat::Type::EXPLORE));
    // From wave 4 the first three presses give 3, 2 and 1; the other two stay at 1. The game's own
    // wave follows the number on the panel.
    for (int i = 0; i < 5; ++i) tap("StageDown");
    EXPECT_EQ(option->currentStage, 1) << "never below 1";
    EXPECT_EQ(gm->GetCurrentWave(), 1);
    tap("StageUp");
    EXPECT_EQ(gm->GetCurrentWave(), 2);
    PlayerData* p = gm->GetPlayerData();
    int wood = gm->GetResource(Resource::Type::WOOD);
    tap("ResourceCharge");
    EXPECT_GT(gm->GetResource(Resource::Type::WOOD), wood);
    // This button hands out a health item of level 5. The new game started without one, so the
    // list holds exactly that item.
    tap("ChargeItem/2_5");
    auto items = gm->GetCharacterItemDatas(Character::ItemType::HP);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].level, 5);
    // Read before the tap, so the check asks for a gain of one whatever number the new game began
    // with.
    int pigs = p->hasSkill[SkillType::PIG];
    tap("ChargeSkill/2");
    EXPECT_EQ(p->hasSkill[SkillType::PIG], pigs + 1);
    // Test mode is switched off again at the end, as in the other tests that turn it on.
    gm->TESTMODE = false;
}

}  // namespace
}  // namespace vosk
