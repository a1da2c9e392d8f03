// The heads-up display made by the title scene: what it shows of the player record, its
// panels and fades, the title tap, the button sets of the town's camera modes, the option key,
// the popup openers, the arena gate, the sale package offer and the debug log.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/SkillButton.h"
#include "foundation/GameClock.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "game/PopupQuest.h"
#include "game/TutorialManager.h"
#include "modes/PopupArena.h"
#include "modes/PopupExplore.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Resources.h"
#include "platform/device/Prefs.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "town/ResourceListItem.h"
#include "town/TownManager.h"
#include "ui/HudScene.h"
#include "ui/LogList.h"
#include "ui/PopupPackage.h"
#include "ui/PopupPause.h"
#include "ui/PopupShop.h"
#include "ui/SalePackageList.h"

namespace vosk {
namespace {

using test::HudScene;
using RT = Resource::Type;
using Cam = TownManager::Camera;
using Pos = GameUIManager::UIPosition;

// --- State from the record --------------------------------------------------------------------

class HudStateTest : public HudScene {};

TEST_F(HudStateTest, ShowsTheNewGameRecord) {
    PlayerData& p = NewGame();
    hud->UpdateState(&p);
    EXPECT_EQ(TextOf("UITop/Coin/Text"), "1,000");
    EXPECT_EQ(TextOf("UITop/ResourceFrame/Bar/FOOD/Num"), "40/300");
    EXPECT_EQ(TextOf("UITop/ResourceFrame/Bar/WOOD/Num"), "120/300");
    EXPECT_EQ(TextOf("UITop/ResourceFrame/Bar/IRON/Num"), "165/300");
    EXPECT_EQ(TextOf("UITop/Stage/Battle"), "Wave 1");
    EXPECT_EQ(TextOf("UITop/Stage/Explore"), "Explore Area 1");
    EXPECT_TRUE(Shown("UILeft/Quest"));
    EXPECT_FALSE(Shown("UITop/ResourceFrame/Bar/FOOD/Check")) << "the bar shows no check marks";

    // No UpdateState follows, so the charge has to refresh the counter itself: 1,000 and 1,234,566
    // make 1,235,566.
    gm->ChargeCoin(1234566);
    EXPECT_EQ(TextOf("UITop/Coin/Text"), "1,235,566") << "coins are never shortened";
}

TEST_F(HudStateTest, BarEntriesByKind) {
    // A bar of four kinds: one shortened, the mechanics, the workers and one never owned.
    engine::GameObject* bar = Obj("UITop/ResourceFrame/Bar");
    // One more entry is added to the bar, so that each of the four kinds below has one to fill.
    engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/UI/resource_item"),
                        &bar->transform());
    // The kinds must be set before the first update, which ties them to the entries for good; the
    // last check of this test depends on that.
    hud->bar().topResources = {RT::FOOD, RT::MECHANIC, RT::WORKER, RT::AUTO_TICKET};
    PlayerData& p = NewGame();
    // The new game's 40 food and these 1,090 make 1,130, well past the cap of 300, which the last
    // argument lets the charge exceed.
    gm->ChargeResource(RT::FOOD, 1090, true);
    Obstacle::ModelData model;
    model.id = 9001;
    model.storage_amount = 3;
    gm->gameData->obstacleDatas.push_back(model);
    p.obstacleDatas.emplace_back(model);
    p.obstacleDatas.emplace_back(model);
    // One worker assigned to a building leaves 2 of the 3 free, which the worker entry shows as
    // 2/3.
    p.buildingDatas[1].id = 1;
    p.buildingDatas[1].workerCount = 1;

    hud->UpdateResourceUI(&p);
    // Entries are found by their place in the bar, so entry(i) answers for the kind at index i of
    // topResources.
    auto entry = [&](int i) {
        return bar->transform().GetChild(i)->gameObject()->GetComponent<ResourceListItem>();
    };
    EXPECT_EQ(entry(0)->numText->text(), "1.13K/300") << "1,130 food, forced past the cap";
    EXPECT_EQ(entry(1)->numText->text(), "6/4") << "two mechanics of 3 units, plain numbers";
    EXPECT_EQ(entry(2)->numText->text(), "2/3") << "free and all workers";
    EXPECT_EQ(entry(3)->numText->text(), "0/300") << "a kind never owned";

    // Changing the list afterwards has no effect: the first entry still shows the food figure and
    // does not turn to iron.
    hud->bar().topResources = {RT::IRON};
    hud->UpdateResourceUI(&p);
    EXPECT_EQ(entry(0)->numText->text(), "1.13K/300") << "the bar's kinds are taken once";
}

TEST_F(HudStateTest, WorkerEntries) {
    PlayerData& p = NewGame();
    hud->UpdateWorkers();
    EXPECT_FALSE(Shown("UITop/WorkerExtend")) << "no extended workers, even outside the town";

    // The entries count the town's resting worker figures.
    auto* town = engine::GameObject::Create("TownRoot")->AddComponent<TownManager>();
    // From here on there are figures to count: the three default workers all rest, which gives
    // 3/3.
    town->UpdateCharacters();
    EXPECT_EQ(TextOf("UITop/Worker/Num"), "3/3");
    EXPECT_FALSE(Shown("UITop/WorkerExtend"));

    p.hasResources[RT::WORKER_EXTEND] = 2;
    town->UpdateCharacters();  // the extra figures queue behind the default ones
    // Five figures rest in the queue, three default ones and then two extra. Taking four uses up
    // the default ones and one extra, hence 0/3 and 1/2.
    for (int i = 0; i < 4; ++i) ASSERT_NE(town->GetRestWorker(), nullptr);
    hud->UpdateWorkers();
    EXPECT_EQ(TextOf("UITop/Worker/Num"), "0/3") << "the first in the queue go to work first";
    EXPECT_TRUE(Shown("UITop/WorkerExtend"));
    EXPECT_EQ(TextOf("UITop/WorkerExtend/Num"), "1/2");
}

TEST_F(HudStateTest, SkillAndKitCountsWithTheirCovers) {
    PlayerData& p = NewGame();
    // Two ways of having no skill are set up, an entry of 0 and no entry at all; both have to read
    // as 0 with the cover on.
    p.hasSkill[SkillType::PIG] = 0;
    p.hasSkill.erase(SkillType::GROUND_FLAME);
    hud->UpdateSkillButton(&p);
    // Joins the number and the cover in one string, so that one comparison covers both.
    auto button = [&](const engine::Ref<SkillButton>& b) {
        return b->numText->text() + (b->IsActive() ? "" : " covered");
    };
    EXPECT_EQ(button(hud->bar().skillButtonAirDrop), "10");
    EXPECT_EQ(button(hud->bar().skillButtonPig), "0 covered");
    EXPECT_EQ(button(hud->bar().skillButtonGround), "0 covered") << "a skill never owned";
    // Kits show the stock and the warehouse's cap of the kit.
    BuildingManager* bm = BuildingManager::Instance();
    // The caps are asked from the building manager instead of being written out, so the test holds
    // when the warehouse data changes.
    std::string hpCap = std::to_string(bm->MaxResource(RT::HP_KIT));
    EXPECT_EQ(button(hud->bar().skillButtonHP), "10/" + hpCap);
    EXPECT_EQ(button(hud->bar().skillButtonExploreHP), "10/" + hpCap);
    EXPECT_EQ(button(hud->bar().skillButtonMechanic),
              "10/" + std::to_string(bm->MaxResource(RT::MECHANIC_KIT)));

    // All 10 kits go at once and UpdateSkillButton is not called again, so the spending itself has
    // to bring the new count and the cover to the button.
    ASSERT_TRUE(gm->UseResource(RT::HP_KIT, 10));
    EXPECT_EQ(button(hud->bar().skillButtonHP), "0/" + hpCap + " covered")
        << "spending a kit refreshes it";
}

TEST_F(HudStateTest, BoostingBadgeCountsDownAndHidesWhenTheBoostEnds) {
    NewGame();
    EXPECT_FALSE(Shown("UITop/Boosting"));
    // The second argument is the length in seconds, which the badge shows as 00:03.
    gm->UseBoosting(2, 3);
    ASSERT_TRUE(Shown("UITop/Boosting"));
    EXPECT_EQ(TextOf("UITop/Boosting/Remain"), "00:03");
    Run(1.05f);
    EXPECT_EQ(TextOf("UITop/Boosting/Remain"), "00:02");
    // In all 3.55 seconds have now passed, half a second beyond the boost's 3. The slack is needed
    // because the badge notices the end at its next refresh and not at the exact moment.
    Run(2.5f);
    EXPECT_FALSE(Shown("UITop/Boosting")) << "within a second of the boost's end";

    gm->UseBoosting(2, 60);
    hud->CheckResourceBoosting();
    EXPECT_TRUE(Shown("UITop/Boosting"));
}

// Counts how often its object is switched on.
struct EnableCounter : engine::Component {
    int enabled = 0;
    void OnEnable() override { ++enabled; }
};

TEST_F(HudStateTest, NewMarksRestartTheirAnimation) {
    auto* counter = Obj("UILeft/Quest/New")->AddComponent<EnableCounter>();
    hud->QuestNew(true);
    // The mark is already on at this call. Setting it active again would not run OnEnable, so the
    // count reaches 2 only if the mark is switched off first.
    hud->QuestNew(true);
    EXPECT_TRUE(Shown("UILeft/Quest/New"));
    EXPECT_EQ(counter->enabled, 2) << "switched off and on again each time";
    hud->QuestNew(false);
    EXPECT_FALSE(Shown("UILeft/Quest/New"));
    hud->DailyCheckNew(true);
    EXPECT_TRUE(Shown("UILeft/DailyCheck/New"));
}

TEST_F(HudStateTest, ProductionBlinkReachesOnlyBarEntries) {
    PlayerData& p = NewGame();
    hud->UpdateResourceUI(&p);
    hud->ResourceActiveBling(RT::FOOD, true);
    EXPECT_TRUE(Shown("UITop/ResourceFrame/Bar/FOOD/Bling"));
    // This kind has no entry in the bar, and the call must not fall through to another one. Food
    // is left out of the loop below because it still blinks from the call before.
    hud->ResourceActiveBling(RT::HP_PACK, true);
    for (const char* kind : {"WOOD", "IRON"})
        EXPECT_FALSE(Shown(std::string("UITop/ResourceFrame/Bar/") + kind + "/Bling"));
    hud->ResourceActiveBling(RT::FOOD, false);
    EXPECT_FALSE(Shown("UITop/ResourceFrame/Bar/FOOD/Bling"));
}

TEST_F(HudStateTest, SwitchedOffFeaturesHideTheirButtons) {
    // The title scene switches the log and the explore skill off (the scavenger stays on; its
    // switch is HudButtonSetTest's).
    EXPECT_FALSE(Shown("UITop/Log"));
    EXPECT_FALSE(Shown("UIBottom/ExploreControls/Skill"));
}

// --- Panels, fades and the flash --------------------------------------------------------------

class HudPanelTest : public HudScene {};

TEST_F(HudPanelTest, SlidesTakeHalfASecondAndTheLastRequestDecides) {
    ASSERT_EQ(PanelAt(hud->panels().uiBottom), engine::Vector2(0, -400)) << "hidden at the title";
    hud->ShowUI(Pos::BOTTOM, true);
    Run(0.4f);
    // At 0.4 seconds the panel has left its hidden place but not arrived; at 0.55 it stands still
    // at its shown one.
    EXPECT_NE(PanelAt(hud->panels().uiBottom), engine::Vector2(0, 0));
    EXPECT_GT(PanelAt(hud->panels().uiBottom).y, -400);
    Run(0.15f);
    EXPECT_EQ(PanelAt(hud->panels().uiBottom), engine::Vector2(0, 0));

    hud->ShowUI(Pos::RIGHT, true);
    Run(0.2f);
    // The second slide starts at 0.2 and takes its own half second, so it ends at 0.7. At 0.55,
    // when the first slide would have been over, the panel is still on its way, and at 0.75 it is
    // hidden. Without the later request taking over, the first would leave it shown.
    hud->ShowUI(Pos::RIGHT, false);  // while the first slide still runs
    Run(0.35f);
    EXPECT_NE(PanelAt(hud->panels().uiRight), engine::Vector2(400, 0))
        << "the later slide is not done";
    Run(0.2f);
    EXPECT_EQ(PanelAt(hud->panels().uiRight), engine::Vector2(400, 0));

    // Each panel hides past its own edge, 400 units away, while the shown position is 0,0 for all
    // four. The table therefore holds just the hidden places.
    struct Case {
        Pos pos;
        engine::Ref<engine::RectTransform>* panel;
        engine::Vector2 hidden;
    } cases[] = {{Pos::TOP, &hud->panels().uiTop, {0, 400}},
                 {Pos::BOTTOM, &hud->panels().uiBottom, {0, -400}},
                 {Pos::RIGHT, &hud->panels().uiRight, {400, 0}},
                 {Pos::LEFT, &hud->panels().uiLeft, {-400, 0}}};
    hud->ShowUI();
    Run(0.55f);
    for (const Case& c : cases) EXPECT_EQ(PanelAt(*c.panel), engine::Vector2(0, 0));
    hud->HideUI();
    Run(0.55f);
    for (const Case& c : cases) EXPECT_EQ(PanelAt(*c.panel), c.hidden) << int(c.pos);
}

TEST_F(HudPanelTest, NoneChangesNothingAndTheLeftPanelRefreshesTheCheckInMark) {
    // Cleared by hand first, so that a request for NONE that made the pause ready would be
    // noticed.
    hud->panels().isPauseReady = false;
    hud->ShowUI(Pos::NONE, true);
    Run(0.6f);
    EXPECT_FALSE(hud->panels().isPauseReady);
    EXPECT_EQ(PanelAt(hud->panels().uiTop), engine::Vector2(0, 400));

    hud->DailyCheckNew(true);
    // The panel is asked to hide here, not to show: the mark is worked out again on either
    // request.
    hud->ShowUI(Pos::LEFT, false);
    EXPECT_FALSE(Shown("UILeft/DailyCheck/New")) << "nothing to claim: the mark goes";
}

TEST_F(HudPanelTest, FadesFollowTheTimeScale) {
    engine::Image* fade = hud->panels().fadeImage.get();
    // Counts finished fades, so an action that ran early, twice or not at all shows up as a wrong
    // number.
    int done = 0;
    engine::Time::SetTimeScale(0);
    hud->FadeOut([&] { ++done; });
    EXPECT_TRUE(fade->gameObject()->activeSelf());
    Run(1.f);
    EXPECT_EQ(done, 0) << "a paused game holds the fade";
    EXPECT_FLOAT_EQ(fade->color().a, 0);
    engine::Time::SetTimeScale(1);
    // The extra 0.05 seconds carry the run past the end of the fade, so that the last step and its
    // action are certain to have happened.
    Run(hud->panels().fadeDuration + 0.05f);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(fade->color().a, 1);
    EXPECT_TRUE(fade->gameObject()->activeSelf()) << "black until the next fade in";
    EXPECT_FALSE(hud->panels().shadeImage->gameObject()->activeSelf())
        << "no shade in the title scene";

    // A fade made while new tweens ignore the time scale runs through a pause.
    engine::Tweens::SetDefaultIgnoreTimeScale(true);
    engine::Time::SetTimeScale(0);
    hud->FadeIn([&] { ++done; });
    // The default counts at the moment a tween is made. It can be put back at once, so that later
    // tweens follow the scale again, while the fade already running goes on through the pause.
    engine::Tweens::SetDefaultIgnoreTimeScale(false);
    Run(hud->panels().fadeDuration + 0.05f);
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(fade->gameObject()->activeSelf()) << "a fade in ends hidden";
}

TEST_F(HudPanelTest, FadesWithoutAnActionAndTheFlash) {
    // A null action is a valid argument for both fades: they run to their usual end and call
    // nothing.
    hud->FadeOut(nullptr);
    Run(hud->panels().fadeDuration + 0.05f);
    EXPECT_FLOAT_EQ(hud->panels().fadeImage->color().a, 1) << "black without an action too";
    hud->FadeIn(nullptr);
    Run(hud->panels().fadeDuration + 0.05f);
    EXPECT_FALSE(hud->panels().fadeImage->gameObject()->activeSelf());

    hud->Blink();
    engine::Image* flash = hud->panels().blinkImage.get();
    EXPECT_TRUE(flash->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(flash->color().a, 1);
    // The flash starts fully opaque and fades by itself: partly clear after 0.25 seconds, and
    // switched off by 0.55 without a second call.
    Run(0.25f);
    EXPECT_GT(flash->color().a, 0);
    EXPECT_LT(flash->color().a, 1);
    Run(0.3f);
    EXPECT_FALSE(flash->gameObject()->activeSelf());
}

// --- Button sets of the town's camera modes ---------------------------------------------------

class HudButtonSetTest : public HudScene {
protected:
    void SetUp() override {
        HudScene::SetUp();
        // Objects the title scene's display does not have yet.
        for (auto* ref : {&hud->town().gameSpeedButton, &hud->stages().stageSelectObj})
            *ref = engine::GameObject::Create("Extra", &hud->transform());
        // The feature has to be on for the town view to show the scavenger button; with it off the
        // button would keep whatever state it had.
        gm->scavenger = true;
        NewGame();
    }
    struct Item {
        const char* name;
        engine::GameObject* obj;
    };
    // The order here is the order of the names in the expected strings. An object missing from
    // this list is not checked in any mode, so a new button of these sets belongs here too.
    std::vector<Item> Items() {
        return {{"town", hud->town().townButton.get()},
                {"battle", hud->town().battleButton.get()},
                {"explore", hud->town().exploreButton.get()},
                {"arena", hud->town().arenaButton.get()},
                {"scavenger", hud->town().scavengerButton.get()},
                {"battle controls", hud->town().battleButtonObj.get()},
                {"explore controls", hud->town().exploreButtonObj.get()},
                {"check point", hud->town().exploreCheckPointObj.get()},
                {"shop", hud->town().shopButton.get()},
                {"town state", hud->town().townStateRightObj.get()},
                {"game speed", hud->town().gameSpeedButton.get()},
                {"stage select", hud->stages().stageSelectObj.get()},
                {"packages", hud->packages().salePackageList->gameObject()},
                {"joystick", hud->town().joystick.get()},
                {"resources", hud->bar().resourceFrameObj.get()}};
    }
    /// The shown items, in Items() order, after every item was set to the opposite first.
    std::string ShownAfter(Cam cam, bool startShown) {
        // All items start in one state, so a mode must act on an item to change it. Starting
        // hidden shows what the mode switches on, starting shown what it switches off.
        for (const Item& i : Items()) i.obj->SetActive(startShown);
        hud->ShowTownUI(cam);
        std::string shown;
        for (const Item& i : Items())
            if (i.obj->activeSelf()) shown += std::string(shown.empty() ? "" : ", ") + i.name;
        return shown;
    }
};

TEST_F(HudButtonSetTest, EachModeShowsItsSet) {
    struct Case {
        Cam cam;
        const char* shown;
    } cases[] = {
        {Cam::TOWN, "battle, explore, arena, scavenger, shop, town state, packages, resources"},
        {Cam::DEPLOY, "town, battle, stage select, resources"},
        {Cam::BATTLE, "battle controls, game speed, resources"},
    };
    // Both starts have to give the same set. An item that a mode leaves alone would be missing
    // from the first result and present in the second.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.cam));
        EXPECT_EQ(ShownAfter(c.cam, false), c.shown);
        EXPECT_EQ(ShownAfter(c.cam, true), c.shown);
        EXPECT_EQ(hud->town().currentTownCam, c.cam);
    }
}

TEST_F(HudButtonSetTest, PanelsSlideInAndTheScavengerFeatureDecidesItsButton) {
    hud->ShowTownUI(Cam::DEPLOY);
    Run(0.55f);
    EXPECT_EQ(PanelAt(hud->panels().uiBottom), engine::Vector2(0, 0));
    EXPECT_EQ(PanelAt(hud->panels().uiRight), engine::Vector2(0, 0));
    EXPECT_EQ(PanelAt(hud->panels().uiLeft), engine::Vector2(-400, 0)) << "only the town view's";
    hud->ShowTownUI(Cam::TOWN);
    Run(0.55f);
    EXPECT_EQ(PanelAt(hud->panels().uiLeft), engine::Vector2(0, 0));

    gm->scavenger = false;
    // Hidden before the call, because with the feature on the town view would show the button
    // again; staying hidden proves that it was not touched.
    hud->town().scavengerButton->SetActive(false);
    hud->ShowTownUI(Cam::TOWN);
    EXPECT_FALSE(hud->town().scavengerButton->activeSelf()) << "feature off: left as it is";
}

TEST_F(HudButtonSetTest, TheTutorialKeepsTheGameSpeedButtonAsItIs) {
    // The flag sits on an instance that others use too, so it is put back at the end. The checks
    // in between are EXPECT, which lets the test reach that line even when one fails.
    TutorialManager::Instance()->isTutorial = true;
    // The same mode gives two results here, each following the start state of the game speed
    // button: shown or hidden, it stays as it was.
    EXPECT_EQ(ShownAfter(Cam::BATTLE, false), "battle controls, resources");
    EXPECT_EQ(ShownAfter(Cam::BATTLE, true), "battle controls, game speed, resources");
    TutorialManager::Instance()->isTutorial = false;
}

// --- The option key, the openers and the arena gate -------------------------------------------

class HudNavigationTest : public HudScene {
protected:
    /// Closes the top popup and lets its closing run.
    void CloseTop() {
        // ClosePopup only begins the closing. What a popup does when it is gone, such as giving
        // the option key back, comes during the half second that follows.
        popups->ClosePopup();
        Run(0.5f);
    }
};

TEST_F(HudNavigationTest, OptionKeyActsOnceUntilItsPopupCloses) {
    hud->panels().isPauseReady = true;
    // The press clears isPauseReady before anything else can use it, and a press without the flag
    // is ignored. That keeps the second press from stacking another popup.
    hud->ClickOption();
    EXPECT_FALSE(hud->panels().isPauseReady);
    EXPECT_NE(dynamic_cast<PopupPause*>(popups->GetCurrentPopup()), nullptr)
        << "outside the town: the pause popup";
    hud->ClickOption();
    EXPECT_EQ(popups->GetPopupCount(), 1) << "a second press does nothing";
    CloseTop();
    EXPECT_TRUE(hud->panels().isPauseReady) << "closing the pause gives the key back";

    TutorialManager::Instance()->isTutorial = true;
    // The press is used up here as well, although no popup opens whose closing would set the flag
    // again.
    hud->ClickOption();
    EXPECT_FALSE(hud->panels().isPauseReady);
    EXPECT_FALSE(popups->HasPopup()) << "the tutorial opens nothing";
    TutorialManager::Instance()->isTutorial = false;
}

TEST_F(HudNavigationTest, TheShopButtonOpensTheShopOnItsItems) {
    NewGame();
    hud->ClickShopButton();
    auto* shop = dynamic_cast<PopupShop*>(popups->GetCurrentPopup());
    ASSERT_NE(shop, nullptr);
    // Every tab is compared, not just the item tab, so a second list left open under the right one
    // would fail the test.
    for (auto& tab : shop->tabs)
        EXPECT_EQ(tab.scrollObj->activeSelf(), tab.tab == PopupShop::Tab::ITEM);
}

TEST_F(HudNavigationTest, TheExploreButtonOpensTheExplorePopup) {
    NewGame();
    hud->ClickExplore();
    ASSERT_NE(dynamic_cast<PopupExplore*>(popups->GetCurrentPopup()), nullptr);
}

TEST_F(HudNavigationTest, TheQuestButtonOnScreenAnswers) {
    NewGame();
    // The tap goes to a place on the screen and not straight to a click method, so the title has
    // to be gone and the left panel fully slid in before it.
    hud->CloseTitle();
    hud->ShowUI(Pos::LEFT, true);
    Run(0.55f);
    ASSERT_TRUE(input.TapObject(Obj("UILeft/Quest")));
    auto* quests = dynamic_cast<PopupQuest*>(popups->GetCurrentPopup());
    ASSERT_NE(quests, nullptr) << "the quest popup";
    EXPECT_TRUE(quests->isDailyTab);
}

TEST_F(HudNavigationTest, ArenaOpensForHeadquartersLevelsFiveToSeventeen) {
    PlayerData& p = NewGame();
    // Headquarters rows up to 18, so that one level lies above the gate.
    std::vector<Building::LevelData>& rows = gm->gameData->levelDataHQ;
    // Adds rows after the last one, each a level higher, until level 18 exists. Data ending at
    // level 10 would get 11 to 18, and an empty table 1 to 18.
    while (rows.empty() || rows.back().level < 18) {
        Building::LevelData row;
        row.level = rows.empty() ? 1 : rows.back().level + 1;
        rows.push_back(row);
    }
    std::string low = TextFormat::Format(TextManager::Get("arena_enter_low_level"), 5);
    std::string update = TextManager::Get("need_update");
    // The feature switch comes first: level 10 would pass, but with the arena off it gets the
    // update message. Test mode lets even level 1 in. Otherwise 4 and 18 lie just outside the
    // limits, 5 and 17 just inside.
    struct Case {
        bool arena, testMode;
        int hq;
        std::string message;
    } cases[] = {{false, false, 10, update}, {true, true, 1, ""},  {true, false, 0, low},
                 {true, false, 4, low},      {true, false, 5, ""}, {true, false, 17, ""},
                 {true, false, 18, update}};
    // The table and the low-level message are written for these two limits, so the test stops here
    // if they differ, instead of failing case by case.
    ASSERT_EQ(gm->arenaEnterLowLevel, 5);
    ASSERT_EQ(gm->arenaEnterMaxLevel, 17);
    for (const Case& c : cases) {
        SCOPED_TRACE("arena " + std::to_string(c.arena) + " test " + std::to_string(c.testMode) +
                     " hq " + std::to_string(c.hq));
        gm->arena = c.arena;
        gm->TESTMODE = c.testMode;
        // The building with id 1 is the headquarters whose level the gate reads, so each case
        // rewrites its level in place.
        p.buildingDatas[1].id = 1;
        p.buildingDatas[1].level = c.hq;
        p.buildingDatas[1].state = Building::State::COMPLETE;
        Feed();
        hud->ClickArena();
        EXPECT_EQ(TopMessage(), c.message);
        // No message: the lobby opened.
        EXPECT_EQ(dynamic_cast<PopupArena*>(PopupManager::Instance()->GetCurrentPopup()) != nullptr,
                  c.message.empty());
        // Each case leaves a popup open, either the message or the lobby. It has to go before the
        // next one, which looks at the top popup again.
        CloseTop();
    }
    gm->arena = gm->TESTMODE = false;
}

// --- Sale packages ----------------------------------------------------------------------------

class HudPackageTest : public HudScene {
protected:
    void SetUp() override {
        HudScene::SetUp();
        NewGame();
        // PackageOpen is given just the id, so the data goes into the list first. An hour on sale
        // is far longer than a test runs, and no package expires on the way.
        for (const char* id : {"starter", "builder", "fighter"}) {
            SalePackageData d;
            d.id = id;
            d.name = id;
            d.duration = 3600;
            gm->promotions().packageDatas.push_back(d);
            gm->PackageOpen(id);  // on sale for the hour
        }
    }
    // Writes today's date under the package's own key, as a skip for the day would, so each
    // package can be skipped separately.
    void SkipToday(const std::string& id) {
        engine::Prefs::SetString("PACKAGE_SKIP_" + id, GameClock::GetToday());
    }
};

TEST_F(HudPackageTest, ButtonsShowThePackagesOnSaleAndATapOffersOne) {
    hud->CloseTitle();
    // The package list belongs to the town view's set and sits on a sliding panel, so the view is
    // chosen and the slide finished before the tap below.
    hud->ShowTownUI(Cam::TOWN);
    Run(0.55f);
    std::vector<std::string> names;
    for (auto* row : hud->packages().salePackageList->GetList()) names.push_back(row->GetData().id);
    EXPECT_EQ(names, (std::vector<std::string>{"starter", "builder", "fighter"}));

    // Index 1 is the second row. The rows keep the order in which the packages were added, so the
    // tap has to offer the builder package and not the first one.
    ASSERT_TRUE(input.TapObject(hud->packages().salePackageList->GetItem(1)));
    auto* offer = dynamic_cast<PopupPackage*>(popups->GetCurrentPopup());
    ASSERT_NE(offer, nullptr) << "the package popup";
    EXPECT_EQ(offer->GetData().id, "builder");
    popups->CloseAll();

    TutorialManager::Instance()->isTutorial = true;
    // The opener is called directly with a package that is on sale, so the tutorial flag is the
    // one thing that can hold the popup back.
    hud->OpenPackagePopup(gm->promotions().packageDatas[0]);
    EXPECT_FALSE(popups->HasPopup()) << "no offers during the tutorial";
    TutorialManager::Instance()->isTutorial = false;
}

TEST_F(HudPackageTest, TheOfferOpensOncePerRun) {
    SkipToday("starter");
    // The packages are tried in list order: starter carries today's skip mark, so the search goes
    // on to builder and stops there, without reaching fighter.
    hud->UpdatePackagePopup();
    auto* offer = dynamic_cast<PopupPackage*>(popups->GetCurrentPopup());
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->GetData().id, "builder") << "the first not skipped today";
    popups->CloseAll();
    // Builder is still on sale and not skipped, so it could be offered again; what prevents it is
    // the record that this run has had its offer.
    hud->UpdatePackagePopup();
    EXPECT_FALSE(popups->HasPopup()) << "once per run";
}

TEST_F(HudPackageTest, AnOpenPopupPutsTheOfferOffAndAllSkippedOpensNothing) {
    popups->Message("busy");
    // With a popup in the way the call returns without using up the run's offer, so the flag stays
    // false.
    hud->UpdatePackagePopup();
    EXPECT_FALSE(hud->packages().isOpenPackagePopup) << "a later call still acts";
    popups->CloseAll();

    for (const char* id : {"starter", "builder", "fighter"}) SkipToday(id);
    // The search finds nothing to offer and still counts as the run's one attempt: the flag is set
    // although no popup opened.
    hud->UpdatePackagePopup();
    EXPECT_FALSE(popups->HasPopup());
    EXPECT_TRUE(hud->packages().isOpenPackagePopup);
    // Removing the skip marks makes all three packages eligible again, so the call below can be
    // stopped only by the flag.
    engine::Prefs::DeleteAll();
    hud->UpdatePackagePopup();
    EXPECT_FALSE(popups->HasPopup()) << "the run's one offer was used";
}

// --- Debug log --------------------------------------------------------------------------------

class HudLogTest : public HudScene {};

TEST_F(HudLogTest, LinesShowOnlyWithTheLogFlag) {
    // Without the flag the line is not kept for later, and the log's object is not even created.
    hud->Log("dropped");
    EXPECT_FALSE(hud->debugLog().currentLogObj);
    EXPECT_TRUE(hud->debugLog().logs.empty());

    gm->LOG = true;
    hud->Log("plain");
    // A line with a colour is stored with its tag already around it. Red at full alpha becomes
    // FF0000FF, two hex digits each for red, green, blue and alpha.
    hud->Log("failed", engine::Color::red());
    ASSERT_TRUE(hud->debugLog().currentLogObj);
    EXPECT_EQ(hud->debugLog().logs,
              (std::vector<std::string>{"plain", "<color=#FF0000FF>failed</color>"}));
    // Counted after the log was created, so the number includes it. With 10 children the log would
    // stand at index 8 and the fade at 9, which keeps the fade able to cover the log.
    int count = hud->transform().childCount();
    EXPECT_EQ(hud->debugLog().currentLogObj->transform().GetSiblingIndex(), count - 2)
        << "just below the last child";
    EXPECT_EQ(hud->transform().GetChild(count - 1)->gameObject(),
              hud->panels().fadeImage->gameObject())
        << "the fade stays in front";
    std::vector<std::string> rows;
    for (auto* row : hud->debugLog().logList->GetList()) rows.push_back(row->GetData());
    EXPECT_EQ(rows, hud->debugLog().logs);

    // The call is a switch, not just a way to close: the first one hides the log and the second
    // shows it again.
    hud->CloseLog();
    EXPECT_FALSE(hud->debugLog().currentLogObj->activeSelf());
    hud->CloseLog();
    EXPECT_TRUE(hud->debugLog().currentLogObj->activeSelf());
    // Deleting has to empty both the stored lines and the rows built from them; otherwise the old
    // lines would return when the list is next filled.
    hud->debugLog().logList->ClickDelete();
    EXPECT_TRUE(hud->debugLog().logs.empty());
    EXPECT_TRUE(hud->debugLog().logList->GetList().empty());
    gm->LOG = false;
}

}  // namespace
}  // namespace vosk
