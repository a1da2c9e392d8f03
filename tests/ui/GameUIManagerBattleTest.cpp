// The display's battle flow in the running game: the result panel and its doubled-reward offer,
// the retreat, the intro's real-time length, kit taps, the speed label and the stage scroll.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleManager.h"
#include "battle/DeployManager.h"
#include "battle/SkillButton.h"
#include "battle/ZombieManager.h"
#include "foundation/TextManager.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "game/BattleProgress.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "platform/core/Time.h"
#include "platform/device/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/CharacterListItem.h"
#include "ui/CharacterSelectList.h"
#include "ui/HudScene.h"
#include "ui/PopupTutorial.h"
#include "units/Character.h"
#include "units/HPObject.h"

namespace vosk {
namespace {

using test::HudScene;
using RT = Resource::Type;

// Fixture that starts each test in the town scene with a new record past the tutorial. Tests drive
// the battle through BattleManager or the display's own click methods, then read the panels and
// the record.
class HudBattleTest : public HudScene {
protected:
    void SetUp() override {
        HudScene::SetUp();
        p = &NewGame();
        p->tutorial = true;  // the town's own battles, not the tutorial's
        // The battle is the town scene's.
        gm->GoScene(SceneFlow::Scene::TOWN);
        // The scene change takes frames, so this steps until the town is current, for five seconds
        // at most; the ASSERT then reports a change that never came.
        for (float t = 0; t < 5 && gm->CurrentScene() != SceneFlow::Scene::TOWN; t += kDt) Run(kDt);
        ASSERT_EQ(gm->CurrentScene(), SceneFlow::Scene::TOWN);
        Run(1.5f);
        // Read again from the manager after the scene change, so the tests work on the record the
        // game now uses.
        p = gm->GetPlayerData();
        battle = BattleManager::Instance();
        // Fixed steps, so that one press of the speed button from 1 must give 2.
        battle->fastGameSpeeds = {1, 2, 3};
    }
    void TearDown() override {
        // The time scale is static and outlives a test. Some tests here set it to 3, so it goes
        // back to 1 for the next one.
        engine::Time::SetTimeScale(1);
        HudScene::TearDown();
    }
    /// A placed unit of `kind` at `hp` of 100.
    Character* Unit(DeployType kind, int hp) {
        auto* go = engine::GameObject::Create("unit");
        auto* health = go->AddComponent<HPObject>();
        auto* unit = go->AddComponent<Character>();
        unit->hpObject = health;
        unit->deployType = kind;
        // SetHP takes the maximum and a fraction of it: 40 becomes 0.4. The float divisor matters,
        // as 40 / 100 in integers would be 0.
        health->SetHP(100, hp / 100.f);
        return unit;
    }
    // Writing the stock into the record does not refresh the display, so the skill buttons are
    // updated by hand; kit taps depend on their state.
    void Kits(RT kind, int owned) {
        p->hasResources[kind] = owned;
        hud->UpdateSkillButton(p);
    }
    bool AdvertOffered() const { return hud->battle().battleAdvertiseButtonObj->activeSelf(); }

    PlayerData* p = nullptr;
    BattleManager* battle = nullptr;
};

TEST_F(HudBattleTest, AWinOfTheNewestWaveOffersTheDoubledRewardEveryBonusPeriod) {
    gm->battle().clearBonusStage = 5;
    // With a period of 5 the offer needs both a newly cleared wave and a multiple of 5. Wave 5
    // after 4 and wave 10 after 9 qualify; wave 6 is no multiple, and wave 5 after 10 is a replay.
    struct Case {
        int clearedBefore, fought;
        bool offered;
    } cases[] = {{4, 5, true}, {5, 6, false}, {9, 10, true}, {10, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fought);
        p->clearWaves = c.clearedBefore;
        p->currentWaves = c.fought;
        battle->GameStart();
        battle->ClearWave();
        EXPECT_TRUE(hud->battle().resultObj->activeSelf());
        EXPECT_EQ(AdvertOffered(), c.offered);
        if (c.offered) {
            EXPECT_EQ(hud->battle().battleAdvertiseRewardText->text(),
                      "(" + TextManager::Get("reward") + " x2)");
        }
    }
}

TEST_F(HudBattleTest, AZeroBonusPeriodOffersNothing) {
    // The same win, wave 5 after 4, that earns the offer with a period of 5. Zero cannot serve as
    // a divisor and means no offer at all.
    gm->battle().clearBonusStage = 0;
    p->clearWaves = 4;
    p->currentWaves = 5;
    battle->GameStart();
    battle->ClearWave();
    EXPECT_FALSE(AdvertOffered());
}

TEST_F(HudBattleTest, AWinGrantsItsCoinRowAndALossOnlyListsIt) {
    ZombieWaveData row;
    row.startDay = 1;
    row.finishDay = 100;
    row.coin = 1000;
    gm->gameData->zombieWaveData.push_back(row);
    gm->promotions().currentCoinDropRate = 100;
    int coins = p->coin;
    battle->GameStart();
    battle->ClearWave();
    ASSERT_EQ(hud->GetBattleRewardItemCount(), 1);
    // The amount is read from the battle's rewards instead of being taken as the row's 1000; the
    // test asks only that it is positive and that the record grew by exactly that much.
    int granted = gm->battle().BattleRewards().front().amount;
    EXPECT_GT(granted, 0);
    EXPECT_EQ(p->coin, coins + granted);

    coins = p->coin;
    battle->GameStart();
    // A loss lists its coin row but leaves the coins alone. One row, not two, shows that the
    // earlier win's row was cleared.
    battle->FailWave(true);
    EXPECT_EQ(p->coin, coins);
    EXPECT_EQ(hud->GetBattleRewardItemCount(), 1) << "the intro emptied the win rows";
}

TEST_F(HudBattleTest, TheTownButtonRetreatsWithoutAResult) {
    hud->battle().isBattle = true;
    battle->GameStart();
    // Speeds the game up first, so that the check for 1 below proves the retreat resets the speed.
    engine::Time::SetTimeScale(3);
    hud->ClickTown();
    EXPECT_FALSE(battle->isStartGame);
    EXPECT_FALSE(hud->battle().resultObj->activeSelf());
    EXPECT_FALSE(hud->battle().isBattle);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    // The wave has not moved: a retreat does not advance it.
    EXPECT_EQ(p->currentWaves, 1);
}

TEST_F(HudBattleTest, TheIntroLastsItsRealTimeWhateverTheGameSpeed) {
    engine::Time::SetTimeScale(3);
    hud->BattleStart();
    auto text = [&] { return hud->battle().battleStartText->gameObject()->activeSelf(); };
    auto bg = [&] { return hud->battle().battleStartBgImage->gameObject()->activeSelf(); };
    // Run steps real frames; the game's clock runs three times as fast meanwhile.
    Run(0.45f);
    // Checks fall at 0.45, 0.65, 1.5 and 1.7 real seconds: background alone, text over it,
    // background alone, then the gauge. An intro on the game clock would already stand at 1.35 s
    // here, past the moment the text appears.
    EXPECT_TRUE(bg());
    EXPECT_FALSE(text());
    Run(0.2f);
    EXPECT_TRUE(text());
    EXPECT_EQ(hud->battle().battleStartText->text(), "Wave 1");
    Run(0.85f);
    EXPECT_FALSE(text());
    EXPECT_TRUE(bg());
    EXPECT_FALSE(hud->battle().battleGaugeObj->activeSelf());
    Run(0.2f);
    EXPECT_FALSE(bg());
    EXPECT_TRUE(hud->battle().battleGaugeObj->activeSelf());
    EXPECT_TRUE(hud->panels().isPauseReady);
}

// The drag hint: after the first battle's intro the game stops on the scene's pages; it shows
// once per record.
TEST_F(HudBattleTest, TheFirstBattleShowsTheDragHintOnce) {
    ASSERT_FALSE(p->dragTutorial);
    // Looks up the current popup on each call, and gives null when there is none or it is of
    // another kind.
    auto hint = [&] { return dynamic_cast<PopupTutorial*>(popups->GetCurrentPopup()); };
    hud->BattleStart();
    for (float t = 0; t < 5 && !hint(); t += kDt) Run(kDt);
    ASSERT_NE(hint(), nullptr);
    EXPECT_EQ(hint()->datas.size(), gm->GetBattleDragTutorialDatas().size());
    EXPECT_TRUE(p->dragTutorial);
    // The game clock stands still while the hint is up, so what closes it must run in real time.
    // No tap is sent: the loop below just waits, up to 15 s, and then the speed must be 1 again.
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    for (float t = 0; t < 15 && hint(); t += kDt) Run(kDt);
    EXPECT_EQ(hint(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);

    hud->BattleStart();
    Run(4.f);
    EXPECT_EQ(hint(), nullptr) << "seen once";
}

TEST_F(HudBattleTest, AKitTapSpendsOneKitOnlyWhenTheButtonAllowsIt) {
    Character* survivor = Unit(DeployType::CHARACTER, 40);
    Kits(RT::HP_KIT, 2);
    hud->RepairCharacterObj(survivor);
    EXPECT_EQ(gm->GetResource(RT::HP_KIT), 2) << "outside a battle nothing is spent";
    EXPECT_FLOAT_EQ(survivor->hpObject->GetHP(), 0.4f);

    // Set directly instead of through GameStart, so only the flag differs from the refused tap
    // above: one kit of two is spent and health goes from 0.4 to full.
    battle->isStartGame = true;
    hud->RepairCharacterObj(survivor);
    EXPECT_EQ(gm->GetResource(RT::HP_KIT), 1);
    EXPECT_FLOAT_EQ(survivor->hpObject->GetHP(), 1.f);

    hud->RepairCharacterObj(survivor);
    EXPECT_EQ(gm->GetResource(RT::HP_KIT), 1) << "a unit at full health spends nothing";

    Character* mechanic = Unit(DeployType::MECHANIC, 30);
    // One HP_KIT is still in stock here, yet the mechanic stays at 0.3: a mechanic draws on
    // MECHANIC_KIT alone.
    Kits(RT::MECHANIC_KIT, 0);
    hud->RepairCharacterObj(mechanic);
    EXPECT_FLOAT_EQ(mechanic->hpObject->GetHP(), 0.3f) << "without stock nothing happens";
}

// Stands in for the deploy grid. AutoHeal returns whether anyone was healed, which decides if the
// kit is spent, and healed counts the heals that took place.
struct HealingGrid : DeployManager {
    bool hurt = true;
    int healed = 0;
    bool AutoHeal() override {
        if (!hurt) return false;
        ++healed;
        return true;
    }
};

TEST_F(HudBattleTest, TheHealButtonSpendsAKitFirstAndHealsNothingWithoutOne) {
    // In place of the scene's grid.
    engine::DestroyImmediate(DeployManager::Instance()->gameObject());
    auto* grid = engine::GameObject::Create("grid")->AddComponent<HealingGrid>();
    ASSERT_EQ(DeployManager::Instance(), grid);
    Kits(RT::HP_KIT, 1);
    hud->ClickBattleHPHeal();
    EXPECT_EQ(grid->healed, 1);
    EXPECT_EQ(gm->GetResource(RT::HP_KIT), 0);
    hud->ClickBattleHPHeal();
    EXPECT_EQ(grid->healed, 1) << "no kit, no heal";

    Kits(RT::HP_KIT, 1);
    grid->hurt = false;
    hud->ClickBattleHPHeal();
    EXPECT_EQ(gm->GetResource(RT::HP_KIT), 1) << "nobody hurt: the kit is kept";
}

TEST_F(HudBattleTest, TheSpeedButtonCyclesStoresAndLabelsTheSpeed) {
    hud->ClickGameSpeed();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 2);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("GAME_SPEED"), 2);
    EXPECT_EQ(hud->stages().currentGameSpeedText->text(), "X2");
    // The label shows a whole number, and 1.5 becomes X2 instead of being cut to X1.
    EXPECT_EQ(GameUIManager::GameSpeedText(1.5f), "X2");
    EXPECT_EQ(GameUIManager::GameSpeedText(1), "X1");
}

TEST_F(HudBattleTest, TheStageButtonShowsTheListAndHidesItAgain) {
    p->clearWaves = 3;
    // Hidden first, so that the first click has to show the list and the second to hide it.
    hud->stages().stageSelectObj->SetActive(false);
    hud->ClickStageSelect();
    EXPECT_TRUE(hud->stages().stageSelectObj->activeSelf());
    // Three cleared waves give four entries: those three and the next one to fight.
    EXPECT_EQ(hud->stages().stageSelectList->GetList().size(), 4u);
    hud->ClickStageSelect();
    EXPECT_FALSE(hud->stages().stageSelectObj->activeSelf());
}

TEST_F(HudBattleTest, ATestBattleListsEveryZombieKindAndAPickSpawnsThatKind) {
    // The call flips a switch, so the test ends with a second call that turns it off again.
    gm->ToggleCheat(Cheat::Type::TEST_BATTLE);
    popups->CloseAll();  // the day's check-in, the switch's toast: nothing over the field
    hud->battle().isBattle = true;
    battle->GameStart();
    Run(2.2f);  // the intro, then the right panel slides in
    popups->CloseAll();
    CharacterSelectList* list = hud->battle().zombieCreateList.get();
    ASSERT_NE(list, nullptr) << "the display's template sets the picker";
    EXPECT_TRUE(list->gameObject()->activeSelf());
    const std::vector<Character::Data> kinds = gm->GetAllZombieDatas();
    // Makes sure that the rows picked by index below, 1 and 2, exist.
    ASSERT_GT(kinds.size(), 3u);
    std::vector<ListItem<Character::Data>*> rows = list->GetList();
    ASSERT_EQ(rows.size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(rows[i]->data.id, kinds[i].id);
    auto* third = dynamic_cast<CharacterListItem*>(rows[2]);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->nameText->text(), TextManager::Get(kinds[2].modelData.name))
        << "a zombie row names its kind";
    EXPECT_TRUE(third->ani->gameObject()->activeSelf());
    EXPECT_FALSE(third->ani->frames.empty()) << "and walks in its own frames";

    ZombieManager* zombies = battle->zombieManager.get();
    ASSERT_NE(zombies, nullptr);
    // Counted just before the tap, so the check holds however many zombies the battle has already
    // brought; the new one is expected at the back of the list.
    const size_t before = zombies->currentZombies.size();
    ASSERT_TRUE(rows[1]->clickEvent) << "the rows answer taps";
    rows[1]->ClickItem();  // what the row's button does on a tap
    ASSERT_EQ(zombies->currentZombies.size(), before + 1);
    Character* spawned = zombies->currentZombies.back().get();
    ASSERT_NE(spawned, nullptr);
    ASSERT_NE(spawned->GetData(), nullptr);
    EXPECT_EQ(spawned->GetData()->id, kinds[1].id);
    EXPECT_EQ(spawned->GetData()->level, kinds[1].level);

    hud->ClickTown();
    EXPECT_FALSE(list->gameObject()->activeSelf()) << "leaving the battle hides the picker";
    gm->ToggleCheat(Cheat::Type::TEST_BATTLE);
}

TEST_F(HudBattleTest, AnOrdinaryBattleShowsNoZombiePicker) {
    // Switched on beforehand, so the test passes only if starting an ordinary battle really hides
    // the picker.
    hud->battle().zombieCreateList->gameObject()->SetActive(true);
    hud->battle().isBattle = true;
    battle->GameStart();
    Run(2.2f);
    EXPECT_FALSE(hud->battle().zombieCreateList->gameObject()->activeSelf());
}

}  // namespace
}  // namespace vosk
