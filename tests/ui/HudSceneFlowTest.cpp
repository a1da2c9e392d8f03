// The display through scene changes of the running game: the title's tap and fade, the screen
// fades around the load, the option key while a scene loads, and what the town shows.
#include <gtest/gtest.h>

#include "battle/BattleManager.h"
#include "foundation/TextManager.h"
#include "game/SceneFlow.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "ui/HudScene.h"
#include "ui/PopupOption.h"
#include "ui/PopupPause.h"

namespace vosk {
namespace {

using Scene = SceneFlow::Scene;

// Taps the title, steps the game frame by frame and reads the display's panels, fade image and
// pause flag at chosen moments of the change. RunUntilArrived stops at the frame where the game
// manager reports the new scene. That comes before the fade-in is over, so tests that need a
// settled town run one more second. The flag isPauseReady links several of the tests: it is down
// from the title tap to the end of the town's fade-in, and again while the options are open.
class HudSceneFlowTest : public test::HudScene {
protected:
    /// Steps frames until the scene has arrived or `seconds` ran out.
    bool RunUntilArrived(Scene scene, float seconds = 5) {
        // The scene is checked before each step, so a scene that is already current costs no
        // frame.
        for (float t = 0; t < seconds; t += kDt) {
            if (gm->CurrentScene() == scene) return true;
            Run(kDt);
        }
        // The last step may itself bring the scene in, after the loop's own check.
        return gm->CurrentScene() == scene;
    }
    // Reads whether the fade's object is switched on, whatever its alpha; a finished fade leaves
    // it switched off.
    bool FadeShown() const { return hud->panels().fadeImage->gameObject()->activeSelf(); }
    float FadeAlpha() const { return hud->panels().fadeImage->color().a; }
};

TEST_F(HudSceneFlowTest, TitleToTownFadesAndShowsTheTown) {
    hud->ClickTitle();
    EXPECT_EQ(gm->CurrentScene(), Scene::NONE) << "the change starts at once";
    Run(0.2f);
    EXPECT_TRUE(FadeShown());
    EXPECT_GT(FadeAlpha(), 0);
    EXPECT_LT(FadeAlpha(), 1) << "a visible fade, not a cut";
    EXPECT_GT(hud->panels().titleGroup->alpha(), 0) << "the title fades over a second";
    EXPECT_LT(hud->panels().titleGroup->alpha(), 1);

    ASSERT_TRUE(RunUntilArrived(Scene::TOWN));
    EXPECT_TRUE(FadeShown()) << "the town fades in";
    Run(1.f);
    EXPECT_FALSE(FadeShown());
    EXPECT_FALSE(hud->panels().titleImage->gameObject()->activeSelf());
    EXPECT_TRUE(hud->panels().shadeImage->gameObject()->activeSelf()) << "shaded outside the title";
    // PanelAt gives (-1, -1) for a missing panel, so an unset reference fails here instead of
    // passing as a panel settled at (0, 0).
    for (auto* panel : {&hud->panels().uiTop, &hud->panels().uiBottom, &hud->panels().uiRight,
                        &hud->panels().uiLeft})
        EXPECT_EQ(PanelAt(*panel), engine::Vector2(0, 0));
    EXPECT_EQ(TextOf("UITop/Coin/Text"), "1,000");
    // A new game without the tutorial starts with the tutorial's town: the warehouse at
    // level 1 and the title scene's starting stock.
    EXPECT_EQ(TextOf("UITop/ResourceFrame/Bar/WOOD/Num"), "300/450");
    EXPECT_EQ(TextOf("UITop/Worker/Num"), "3/3");
    EXPECT_TRUE(hud->panels().isPauseReady);
}

TEST_F(HudSceneFlowTest, OnlyTheFirstTitleTapActs) {
    hud->ClickTitle();
    const PlayerData* adopted = gm->GetPlayerData();
    ASSERT_NE(adopted, nullptr);
    // No frame has run since the first tap, so this one lands while the current scene is NONE.
    hud->ClickTitle();
    EXPECT_EQ(gm->GetPlayerData(), adopted) << "the record is adopted once";
    ASSERT_TRUE(RunUntilArrived(Scene::TOWN));
    EXPECT_EQ(gm->PreScene(), Scene::TITLE) << "one scene change, from the title";
}

TEST_F(HudSceneFlowTest, TheBackKeyWaitsWhileASceneLoads) {
    hud->ClickTitle();
    Run(0.1f);
    EXPECT_FALSE(hud->panels().isPauseReady);
    input.PressKey(engine::KeyCode::Back);
    EXPECT_FALSE(popups->HasPopup()) << "no pause during the load";
    ASSERT_TRUE(RunUntilArrived(Scene::TOWN));
    // The current scene is already TOWN here, so the scene alone does not tell whether the key may
    // act.
    EXPECT_FALSE(hud->panels().isPauseReady) << "not before the fade-in has ended";
    Run(1.f);
    EXPECT_FALSE(FadeShown()) << "the fade-in ran to its end";
    EXPECT_TRUE(hud->panels().isPauseReady);
}

TEST_F(HudSceneFlowTest, TheOptionKeyInTheTown) {
    hud->ClickTitle();
    ASSERT_TRUE(RunUntilArrived(Scene::TOWN));
    Run(1.f);
    ASSERT_TRUE(hud->panels().isPauseReady);

    int answers = 0;
    popups->Message("one", [&](bool) { ++answers; });
    popups->Message("two", true, [&](bool) { ++answers; });
    hud->ClickOption();
    Run(0.1f);
    // Three would mean the two messages were still stacked under the options.
    EXPECT_EQ(popups->GetPopupCount(), 1) << "the open popups closed at once";
    EXPECT_NE(dynamic_cast<PopupOption*>(popups->GetCurrentPopup()), nullptr)
        << "then the options, outside a battle";
    EXPECT_FALSE(hud->panels().isPauseReady);
    popups->ClosePopup();
    Run(0.5f);
    EXPECT_TRUE(hud->panels().isPauseReady);

    // This flag decides which popup the same click opens: the options while it is false, the pause
    // while it is true.
    BattleManager::Instance()->isStartGame = true;
    hud->ClickOption();
    EXPECT_NE(dynamic_cast<PopupPause*>(popups->GetCurrentPopup()), nullptr)
        << "a running battle pauses";
    EXPECT_EQ(popups->GetPopupCount(), 1);
    popups->ClosePopup();
    Run(0.5f);
    // The flag sits on a shared instance, so it is put back before the test ends.
    BattleManager::Instance()->isStartGame = false;
}

TEST_F(HudSceneFlowTest, TheExploreSceneKeepsTheOptionKeyForItsIntro) {
    hud->ClickTitle();
    ASSERT_TRUE(RunUntilArrived(Scene::TOWN));
    Run(1.f);
    gm->GoScene(Scene::EXPLORE);
    ASSERT_TRUE(RunUntilArrived(Scene::EXPLORE));
    // The same second is enough for the flag to come back after the town's arrival.
    Run(1.f);
    EXPECT_FALSE(hud->panels().isPauseReady) << "the explore intro gives it back";
}

}  // namespace
}  // namespace vosk
