// Town screens in the running game with the shipped scenes and tables: what a player sees on the
// check-in tiles, the scavenger destinations and the deck's panel, and where the top panel's
// rows stand when the resource bar is hidden for an explore run.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/DeployFieldItem.h"
#include "battle/DeployIndicator.h"
#include "battle/DeployManager.h"
#include "battle/DeployObstacleModelItem.h"
#include "foundation/GameClock.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "game/GameManager.h"
#include "game/QuestManager.h"
#include "game/TutorialManager.h"
#include "platform/core/GameObject.h"
#include "platform/present/ScreenQueries.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "town/BuildingBoosterIndicator.h"
#include "town/BuildingIndicator.h"
#include "town/BuildingNameIndicator.h"
#include "town/BuildingObject.h"
#include "town/CoinCompleteIndicator.h"
#include "town/PopupScavenger.h"
#include "ui/HudScene.h"
#include "ui/MessageTooltip.h"
#include "ui/Popup.h"
#include "ui/PopupDailyCheck.h"
#include "ui/PopupPackage.h"
#include "ui/RewardItemList.h"
#include "ui/StageSelectList.h"

namespace vosk {
namespace {

using test::HudScene;
using Scene = SceneFlow::Scene;

/// The rows of a list as their own class.
template <class Row, class List>
std::vector<Row*> Rows(const List& list) {
    std::vector<Row*> rows;
    // An item of another class becomes a null entry and is not dropped, so the size still matches
    // the list's and the callers check each row for null before using it.
    for (auto* item : list.GetList()) rows.push_back(dynamic_cast<Row*>(item));
    return rows;
}

/// Whether two screen boxes share no area.
bool ApartOnScreen(const engine::Rect& a, const engine::Rect& b) {
    // Edges that merely touch count as apart: a box ending at x = 100 and one starting at x = 100
    // share no area. One separating side is enough, in either direction.
    return a.xMax() <= b.xMin() || b.xMax() <= a.xMin() || a.yMax() <= b.yMin() ||
           b.yMax() <= a.yMin();
}

// Brings the real game into the town before each test and gives helpers to change scene, collect
// the buttons on screen and open the deck's panel. Tests change the player's data or a building
// directly, run some frames so that the screen follows, and then compare boxes measured on screen.
class TownScreensTest : public HudScene {
protected:
    void SetUp() override {
        HudScene::SetUp();
        // The title's tap into the free town the fixture stored.
        hud->ClickTitle();
        // Waits frame by frame and stops as soon as the town is reached, with 6 seconds as the
        // limit. A failed assert here ends the set-up, and the test body is then not run.
        for (float t = 0; t < 6 && gm->CurrentScene() != Scene::TOWN; t += kDt) Run(kDt);
        ASSERT_EQ(gm->CurrentScene(), Scene::TOWN);
        // The town gets time to settle before the popups are closed, and the closing gets half a
        // second after that, so that no popup lies over what the tests measure.
        Run(1.5f);
        popups->CloseAll();
        Run(0.5f);
    }
    // Changes scene and leaves it settled with its popups closed, as SetUp does. If the game is
    // already in that scene the loop does not wait at all, and only the fixed 1.5 seconds are left
    // for the entry. A failed assert returns from this helper alone, and the calling test goes on.
    void Go(Scene scene) {
        gm->GoScene(scene);
        for (float t = 0; t < 5 && gm->CurrentScene() != scene; t += kDt) Run(kDt);
        ASSERT_EQ(gm->CurrentScene(), scene);
        Run(1.5f);
        popups->CloseAll();
        Run(0.5f);
    }
    /// The town's buttons on screen: the battle button below, the side columns.
    std::vector<engine::GameObject*> TownButtons() const {
        std::vector<engine::GameObject*> buttons;
        // The walk is kept in a std::function because a lambda has no name to call itself by. It
        // turns back at the first inactive object, so a button under a hidden panel is not
        // collected. The list is a picture of the moment: buttons that appear later are not in it.
        std::function<void(engine::Transform&)> collect = [&](engine::Transform& t) {
            if (!t.gameObject()->activeInHierarchy()) return;
            if (t.gameObject()->GetComponent<engine::Button>()) buttons.push_back(t.gameObject());
            for (engine::Transform* child : t.children()) collect(*child);
        };
        for (const char* panel : {"UIBottom", "UILeft", "UIRight"})
            collect(Obj(panel)->transform());
        return buttons;
    }
    engine::RectTransform* Rect(std::string_view path) const {
        engine::GameObject* go = Obj(path);
        // A missing object gives null, which the tests assert on before they read any position.
        return go ? go->GetComponent<engine::RectTransform>() : nullptr;
    }
    /// Top and bottom of an element in world units (y up).
    static std::pair<float, float> Span(const engine::RectTransform& rt) {
        engine::Vector3 c[4];
        rt.GetWorldCorners(c);
        // Corner 1 is the upper left and corner 0 the lower left, so the pair is top first, bottom
        // second. Callers take them in that order.
        return {c[1].y, c[0].y};
    }
    /// The deck's panel opened over an empty open cell of the deploy view.
    DeployIndicator* OpenDeckPanel() {
        // A wooden barricade researched to its top level and a gun turret; the town is entered
        // again so that the mechanic store takes them in.
        gm->GetPlayerData()->researchObjects = {{"barricade_wood", 5}, {"turret_gun", 1}};
        Go(Scene::TOWN);
        hud->ClickBattle();
        // Time for the move from the town to the deploy view. The cells are looked up only
        // afterwards.
        Run(2.5f);
        auto& cells = DeployManager::Instance()->currentDeployFieldItems;
        // Looked up with find, since indexing the map would add an empty cell under a key that is
        // not there.
        auto it = cells.find("1_1");
        DeployFieldItem* cell = it == cells.end() ? nullptr : it->second.get();
        // A fatal assert is not allowed in a function that returns a value, so the failure is
        // recorded here and null is returned. Each caller asserts on the result.
        EXPECT_NE(cell, nullptr);
        if (!cell) return nullptr;
        cell->ClickItem();
        Run(0.5f);
        return engine::FindObjectOfType<DeployIndicator>();
    }
};

TEST_F(TownScreensTest, TheRowsUnderTheHiddenResourceBarCloseUpAndGoBackInTheTown) {
    engine::RectTransform* top = hud->panels().uiTop.get();
    engine::RectTransform* frame = Rect("UITop/ResourceFrame");
    engine::RectTransform* worker = Rect("UITop/Worker");
    engine::RectTransform* board = Rect("UITop/Leaderboards");
    engine::RectTransform* coin = Rect("UITop/Coin");
    // Everything below reads through these pointers, so a renamed object in the scene has to stop
    // the test here.
    ASSERT_TRUE(top && frame && worker && board && coin);
    ASSERT_TRUE(frame->gameObject()->activeSelf());
    // The town's layout is noted before anything is hidden. All later positions are compared with
    // these numbers, both the shifted ones and the restored ones.
    const float height = top->rect().height;
    const float frameY = frame->anchoredPosition().y, workerY = worker->anchoredPosition().y;
    const float boardY = board->anchoredPosition().y, coinY = coin->anchoredPosition().y;
    // The distance from one row to the next, which is how far the lower rows must climb. With the
    // bar at -10 and the worker row at -50 it is 40: the worker row goes to -10, and a row at -90
    // goes to -50. The panel loses the same 40 in height.
    const float rise = frameY - workerY;
    ASSERT_GT(rise, 0) << "the worker row lies under the resource bar";

    Go(Scene::EXPLORE);
    hud->ExploreStart();
    hud->ExploreUI();  // hidden twice: the rows move once
    EXPECT_FALSE(frame->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(worker->anchoredPosition().y, frameY) << "the row takes the bar's place";
    EXPECT_FLOAT_EQ(board->anchoredPosition().y, boardY + rise);
    EXPECT_FLOAT_EQ(coin->anchoredPosition().y, coinY) << "the row above stays";
    EXPECT_FLOAT_EQ(top->rect().height, height - rise) << "the panel shortens, no empty strip";

    // The run's check point panel sits just under the shortened panel, not over it.
    Run(2.f);
    engine::RectTransform* checkPoint = Rect("ExploreCheckPoint");
    ASSERT_NE(checkPoint, nullptr);
    ASSERT_TRUE(checkPoint->gameObject()->activeSelf());
    // Measured after the run has started, so this is the bottom of the shortened panel. Both spans
    // are in world units and can be compared directly.
    const float panelBottom = Span(*top).second;
    const auto [checkTop, checkBottom] = Span(*checkPoint);
    EXPECT_LE(checkTop, panelBottom);
    // The gap may be at most half of the check point panel's own height: for a panel 80 high it
    // has to stay under 40. The check before it rules out an overlap, so the two together pin the
    // panel just below the top one.
    EXPECT_LT(panelBottom - checkTop, 0.5f * (checkTop - checkBottom))
        << "no wide gap between them either";
    // The tutorial's skip button, up as in the tutorial's run, leaves the panel readable.
    engine::GameObject* skipButton = TutorialManager::Instance()->skipButtonObj.get();
    ASSERT_NE(skipButton, nullptr);
    skipButton->SetActive(true);
    Run(0.1f);
    // Both boxes are taken while the button is up, and it is switched off again before the
    // asserts, so that a failing one does not leave it on.
    const std::optional<engine::Rect> skip = engine::ScreenQueries::RectOf(skipButton);
    const std::optional<engine::Rect> checkBox =
        engine::ScreenQueries::RectOf(checkPoint->gameObject());
    skipButton->SetActive(false);
    ASSERT_TRUE(skip && checkBox);
    EXPECT_TRUE(ApartOnScreen(*skip, *checkBox)) << "the skip button covers the run's panel";

    Go(Scene::TOWN);
    // Asked for twice, like the hiding before it: a second call that moved the rows down again
    // would leave them one row too low, and the panel too tall.
    hud->ShowTownUI(TownManager::Camera::TOWN);
    hud->ShowTownUI(TownManager::Camera::TOWN);
    EXPECT_TRUE(frame->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(worker->anchoredPosition().y, workerY);
    EXPECT_FLOAT_EQ(board->anchoredPosition().y, boardY);
    EXPECT_FLOAT_EQ(top->rect().height, height);
}

TEST_F(TownScreensTest, EveryCheckInDayShowsAChestWithSomethingInIt) {
    auto* popup = dynamic_cast<PopupDailyCheck*>(popups->Open("daily_check"));
    ASSERT_NE(popup, nullptr);
    Run(0.5f);
    std::vector<DailyRewardItem*> days = Rows<DailyRewardItem>(*popup->rewardList);
    // As many rows as there are rewards in the table, so that the loop below leaves out no day.
    ASSERT_EQ(days.size(), gm->GetDailyRewards().size());
    for (DailyRewardItem* day : days) {
        ASSERT_NE(day, nullptr);
        std::vector<RewardItemListItem*> tiles = Rows<RewardItemListItem>(*day->rewardList);
        ASSERT_FALSE(tiles.empty());
        // The chest is expected as the last tile of each day. The list has just been checked as
        // not empty, since back() on an empty one is undefined.
        RewardItemListItem* chest = tiles.back();
        ASSERT_NE(chest, nullptr);
        ASSERT_EQ(chest->data.type, RewardItem::Type::BOX);
        // The text on the tile is compared, not the number in the data, because the text is what
        // the player reads.
        EXPECT_NE(chest->amountText->text(), "0") << "day " << day->data.day;
    }
}

TEST_F(TownScreensTest, EveryScavengerDestinationOpensAtAWave) {
    // Set before the popup is opened, so that the rows are built with the scavenger already
    // available.
    gm->scavenger = true;
    auto* popup = dynamic_cast<PopupScavenger*>(popups->Open("scavenger"));
    ASSERT_NE(popup, nullptr);
    Run(0.5f);
    std::vector<ScavengerItem*> rows = Rows<ScavengerItem>(*popup->scavengerList);
    ASSERT_EQ(rows.size(), gm->GetScavengerDatas().size());
    for (ScavengerItem* row : rows) {
        ASSERT_NE(row, nullptr);
        const ScavengerData& d = row->data;
        // The condition is checked for open and locked rows alike, as a wave of 0 or less is no
        // wave a player can reach.
        EXPECT_GT(d.unlockStage, 0) << "destination " << d.id << " would never open";
        // Only a locked row has the unlock line to show. Its text is built here from the same
        // pattern and wave, so the number on screen must be the one in the data.
        if (row->lockObj->activeSelf()) {
            EXPECT_EQ(row->unlockText->text(),
                      TextFormat::Format(TextManager::Get("scavenger_unlock"), d.unlockStage));
        }
    }
}

TEST_F(TownScreensTest, TheDecksBuildRowShowsTheWholeNameAndEveryCost) {
    DeployIndicator* panel = OpenDeckPanel();
    ASSERT_NE(panel, nullptr);
    // The tab is passed as the object itself, found by its full path, just as a click would name
    // it. The rows are read a little later, once the list has been filled.
    panel->ClickTab(Obj("Indicators/deploy_indicator/Frame/Tabs/obstacle"));
    Run(0.3f);
    std::vector<DeployObstacleModelItem*> rows =
        Rows<DeployObstacleModelItem>(*panel->obstacleListBarricade);
    // Stops an empty list before front() is called on it.
    ASSERT_FALSE(rows.empty());
    // The wooden barricade at its top level: the longest name and the largest costs.
    DeployObstacleModelItem* row = rows.front();
    ASSERT_NE(row, nullptr);
    engine::Transform& t = row->transform();
    auto text = [&](std::string_view path) {
        return t.Find(path)->gameObject()->GetComponent<engine::Text>();
    };
    auto rect = [&](std::string_view path) {
        return t.Find(path)->gameObject()->GetComponent<engine::RectTransform>();
    };
    engine::Text* name = text("Name");
    ASSERT_EQ(name->text(), TextManager::Get("mechanic_name_barricade_wood"));
    // The preferred width is what the text would take if nothing held it in, so a name wider than
    // its rectangle is one that gets cut. Both widths are in the row's own units.
    EXPECT_LE(name->preferredSize().x, rect("Name")->rect().width) << "the name is not cut";

    // Each cost's number fits beside its icon, and the three costs do not cover one another.
    float right = -1e9f;
    // The costs are taken from left to right, and `right` carries the right edge of the one
    // before. It starts far to the left so that the first cost always passes. Changing the order
    // of the names would make neighbours look as if they overlapped.
    for (const char* cost : {"Wood", "Iron", "Space"}) {
        SCOPED_TRACE(cost);
        engine::Text* num = text(std::string(cost) + "/Num");
        EXPECT_FALSE(num->text().empty());
        EXPECT_LE(num->preferredSize().x, rect(std::string(cost) + "/Num")->rect().width);
        engine::Vector3 c[4];
        rect(cost)->GetWorldCorners(c);
        EXPECT_GE(c[0].x, right) << "overlaps the cost before it";
        right = c[2].x;
        engine::Vector3 r[4];
        row->GetComponent<engine::RectTransform>()->GetWorldCorners(r);
        // The same corners again, now against the row's own right edge, so that the last cost
        // cannot hang over the end.
        EXPECT_LE(c[2].x, r[2].x) << "runs out of the row";

        // The check mark (shown or not: where it stands when it is) inside its own cost and
        // after its number, so that it cannot be read as the next cost's.
        const std::optional<engine::Rect> box =
            engine::ScreenQueries::LaidOutRectOf(t.Find(cost)->gameObject());
        const std::optional<engine::Rect> check = engine::ScreenQueries::LaidOutRectOf(
            t.Find(std::string(cost) + "/Check")->gameObject());
        const std::optional<engine::Rect> numBox =
            engine::ScreenQueries::LaidOutRectOf(num->gameObject());
        // All three boxes are needed for what follows, as reading an empty optional is undefined.
        ASSERT_TRUE(box && check && numBox);
        EXPECT_GE(check->xMin(), box->xMin());
        EXPECT_LE(check->xMax(), box->xMax()) << "the check mark sticks out toward the next cost";
        EXPECT_GE(check->yMin(), box->yMin());
        EXPECT_LE(check->yMax(), box->yMax()) << "the check mark sticks out of its cost";
        // The boxes are in screen pixels and the preferred width is in the element's own units, so
        // the scale is taken from the number's rectangle, which is known in both. If 40 units
        // cover 60 pixels the scale is 1.5, and a number 20 units wide ends 30 pixels after its
        // left edge.
        const float pixelsPerUnit = numBox->width / rect(std::string(cost) + "/Num")->rect().width;
        // The end of the digits is compared, not the end of their rectangle, which may reach
        // further than the digits do. Half a pixel is allowed for rounding.
        EXPECT_LE(numBox->xMin() + num->preferredSize().x * pixelsPerUnit, check->xMin() + 0.5f)
            << "the number runs under the check mark";
    }
}

TEST_F(TownScreensTest, TheTownViewShowsEveryBuildingAndItsNameClearOfTheButtons) {
    // The town's buttons on screen: the battle button below, the side columns, the top panel.
    const std::vector<engine::GameObject*> buttons = TownButtons();
    ASSERT_TRUE(Obj("UIBottom/Battle")->activeInHierarchy());
    const std::optional<engine::Rect> top = engine::ScreenQueries::RectOf(Obj("UITop"));
    ASSERT_TRUE(top.has_value());

    // A building's body and its name are measured separately because they follow different rules:
    // both stay under the top panel, the body also clears the battle button, and the name clears
    // every button.
    for (Building::Type type :
         {Building::Type::HQ, Building::Type::FARM, Building::Type::SAWMILL, Building::Type::MINE,
          Building::Type::FACTORY, Building::Type::WAREHOUSE, Building::Type::HOSPITAL}) {
        SCOPED_TRACE(static_cast<int>(type));
        BuildingObject* building = BuildingManager::Instance()->GetData(type)->obj.get();
        ASSERT_TRUE(building && building->sprite && building->nameIndicator);
        const std::optional<engine::Rect> body =
            engine::ScreenQueries::RectOf(building->sprite->gameObject());
        const std::optional<engine::Rect> name =
            engine::ScreenQueries::RectOf(building->nameIndicator->gameObject());
        ASSERT_TRUE(body && name);
        // Screen boxes have y growing upwards from 0 at the bottom edge, so a negative yMin means
        // that part of the building is cut off.
        EXPECT_GE(body->yMin(), 0.f) << "the building stands below the bottom of the view";
        for (const engine::Rect& r : {*body, *name})
            EXPECT_LE(r.yMax(), top->yMin()) << "under the top panel";
        // The ground under a side building may run beneath the side buttons; its name may not.
        const std::optional<engine::Rect> battle =
            engine::ScreenQueries::RectOf(Obj("UIBottom/Battle"));
        ASSERT_TRUE(battle.has_value());
        EXPECT_TRUE(ApartOnScreen(*body, *battle)) << "the battle button covers the building";
        // This list was collected before the loop and holds the battle button too. A button
        // without a box on screen can cover nothing and is passed over.
        for (engine::GameObject* button : buttons) {
            const std::optional<engine::Rect> b = engine::ScreenQueries::RectOf(button);
            if (b) {
                EXPECT_TRUE(ApartOnScreen(*name, *b)) << button->name() << " covers its name";
            }
        }
    }
}

TEST_F(TownScreensTest, AFinishNowOverlayCoversNoOtherNameNorAButton) {
    const std::vector<engine::GameObject*> buttons = TownButtons();
    // A lower limit on what was collected: with an empty list every check against the buttons
    // would pass without testing anything.
    ASSERT_GE(buttons.size(), 7u);
    const std::optional<engine::Rect> top = engine::ScreenQueries::RectOf(Obj("UITop"));
    ASSERT_TRUE(top.has_value());
    const std::vector<Building::Type> types = {Building::Type::HQ,      Building::Type::FARM,
                                               Building::Type::SAWMILL, Building::Type::MINE,
                                               Building::Type::FACTORY, Building::Type::WAREHOUSE,
                                               Building::Type::HOSPITAL};
    BuildingManager* bm = BuildingManager::Instance();

    // Each round puts one building under construction, measures its two overlays and puts it back,
    // so that no more than one overlay is up at a time.
    for (Building::Type type : types) {
        SCOPED_TRACE(static_cast<int>(type));
        Building::Data* data = bm->GetData(type);
        ASSERT_TRUE(data && data->obj);
        // Under construction for an hour: a tap opens the finish-now overlay.
        data->currentData->state = Building::State::BUILDING;
        // The state and the end time are written straight into the building's data before the tap,
        // because the tap chooses what to open from them. The hour, 3600 seconds, keeps the work
        // from ending during the checks.
        data->currentData->finishTime = GameClock::CurrentTime() + 3600;
        data->obj->ClickEvent();
        Run(0.3f);
        // Found by type and not by building, which is why the round before must have closed its
        // own overlay.
        CoinCompleteIndicator* overlay = engine::FindObjectOfType<CoinCompleteIndicator>();
        ASSERT_NE(overlay, nullptr);
        const std::optional<engine::Rect> panel =
            engine::ScreenQueries::RectOf(overlay->transform().Find("Panel")->gameObject());
        ASSERT_TRUE(panel.has_value());
        // Clear of the top panel, the town's buttons and every other building's name.
        auto expectClear = [&](const engine::Rect& box) {
            // Shared by the finish-now panel and the booster frame, which stand in the same place
            // and have to keep clear of the same things. An assert that fails in here leaves only
            // this lambda, and the test goes on.
            EXPECT_LE(box.yMax(), top->yMin()) << "under the top panel";
            for (engine::GameObject* button : buttons) {
                const std::optional<engine::Rect> b = engine::ScreenQueries::RectOf(button);
                if (b) {
                    EXPECT_TRUE(ApartOnScreen(box, *b)) << "over " << button->name();
                }
            }
            for (Building::Type other : types) {
                // The overlay may lie over the name of its own building, but not over any other.
                if (other == type) continue;
                BuildingObject* o = bm->GetData(other)->obj.get();
                const std::optional<engine::Rect> name =
                    o && o->nameIndicator
                        ? engine::ScreenQueries::RectOf(o->nameIndicator->gameObject())
                        : std::nullopt;
                // A name without a box would make the check below pass with nothing measured, so
                // here it counts as a failure.
                ASSERT_TRUE(name.has_value()) << static_cast<int>(other) << "'s name is hidden";
                EXPECT_TRUE(ApartOnScreen(box, *name))
                    << "covers the name of " << static_cast<int>(other);
            }
        };
        expectClear(*panel);
        // Every line of it reads whole: the name, the time, the price and the button labels.
        for (const char* path :
             {"Panel/Name", "Panel/Time", "Panel/Coin/Label", "Panel/Coin/Cost",
              "Panel/Advert/Label", "Panel/Booster/Label", "Panel/Building/Label"}) {
            engine::Transform* line = overlay->transform().Find(path);
            if (!line) continue;  // the producing buildings' overlay has no name or open button
            auto* text = line->gameObject()->GetComponent<engine::Text>();
            ASSERT_NE(text, nullptr) << path;
            EXPECT_FALSE(text->text().empty()) << path;
            // The text's natural width against the width it is given, both in the same units. A
            // longer word in the tables is enough to break this.
            EXPECT_LE(text->preferredSize().x,
                      line->gameObject()->GetComponent<engine::RectTransform>()->rect().width)
                << path << " is cut: " << text->text();
        }
        // It stands over its own building, not off somewhere else.
        const std::optional<engine::Rect> body =
            engine::ScreenQueries::RectOf(data->obj->sprite->gameObject());
        // This box is used again for the booster frame further down, which has to touch the same
        // building.
        ASSERT_TRUE(body.has_value());
        // The one check here that wants an overlap: a panel far from everything would pass all the
        // others.
        EXPECT_FALSE(ApartOnScreen(*panel, *body)) << "stands away from its building";

        // Its booster button puts the booster overlay, all three boosters listed, in its place.
        overlay->ClickBoosting();
        Run(0.3f);
        // Looked up after the short run, which gives the booster overlay time to open and be laid
        // out.
        auto* booster = engine::FindObjectOfType<BuildingBoosterIndicator>();
        ASSERT_NE(booster, nullptr);
        const std::optional<engine::Rect> frame =
            engine::ScreenQueries::RectOf(booster->transform().Find("Border")->gameObject());
        ASSERT_TRUE(frame.has_value());
        expectClear(*frame);
        EXPECT_FALSE(ApartOnScreen(*frame, *body)) << "the booster stands away from its building";
        booster->Close();
        // Both overlays are closed before the state is reset and the buildings are updated, and
        // the last run lets the town show it. Without this the next round would find this
        // building's overlay, or a town with two buildings under construction.
        overlay->Close();
        data->currentData->state = Building::State::NONE;
        bm->UpdateBuildings();
        Run(0.3f);
    }
}

TEST_F(TownScreensTest, TheWaveListShowsWholeRowsAndTheNewestWave) {
    // Ten waves cleared: eleven rows up to the one to fight next, the list's own limit aside.
    gm->GetPlayerData()->clearWaves = 10;
    // The wave being fought is one past the last cleared one, and both have to be set before the
    // list is shown so that its rows are built from them.
    gm->GetPlayerData()->currentWaves = 11;
    hud->ShowStageSelectList();
    Run(0.3f);
    const std::vector<StageSelectList::Data> rows = gm->GetStageSelectData();
    // With fewer rows than this everything would fit, and the list would not have to scroll to
    // bring the newest one into view.
    ASSERT_GE(rows.size(), 4u) << "more rows than the list shows at once";
    const std::optional<engine::Rect> view =
        engine::ScreenQueries::RectOf(Obj("UIRight/StageSelect/Viewport"));
    ASSERT_TRUE(view.has_value());
    engine::Transform& content = Obj("UIRight/StageSelect/Viewport/Content")->transform();
    int whole = 0;
    bool newestShown = false;
    for (engine::Transform* row : content.children()) {
        const std::optional<engine::Rect> r = engine::ScreenQueries::RectOf(row->gameObject());
        // Rows fully above or below the window are left out, also those that only touch its edge.
        // What remains is at least partly in sight and therefore has to be wholly in sight.
        if (!r || r->yMin() >= view->yMax() || r->yMax() <= view->yMin()) continue;
        const std::string stage =
            row->Find("Stage")->gameObject()->GetComponent<engine::Text>()->text();
        // Half a pixel of slack on each side, so that rounding in the layout does not count as a
        // cut row.
        EXPECT_GE(r->yMin(), view->yMin() - 0.5f) << stage << " is cut at the bottom";
        EXPECT_LE(r->yMax(), view->yMax() + 0.5f) << stage << " is cut at the top";
        ++whole;
        // Rows are told apart by their label, built here from the same pattern as on screen. The
        // last entry of the data is the newest wave.
        if (stage == TextFormat::Format(TextManager::Get("stage_day"), rows.back().stage))
            newestShown = true;
    }
    // Guards the loop itself: had it skipped every row, no check in it would have failed.
    EXPECT_GE(whole, 3);
    EXPECT_TRUE(newestShown) << "the wave to fight next is scrolled out of sight";
}

TEST_F(TownScreensTest, TheBattleResultLeavesTheSpeedButtonAndTheWaveListInSight) {
    // The battle view comes first, since the speed button and the wave list must be up when the
    // result appears.
    hud->ShowTownUI(TownManager::Camera::BATTLE);
    hud->ShowResult(false);
    Run(0.5f);
    const std::optional<engine::Rect> result = engine::ScreenQueries::RectOf(Obj("Result"));
    ASSERT_TRUE(result.has_value());
    for (const char* beside : {"UIRight/GameSpeed", "UIRight/StageSelect"}) {
        const std::optional<engine::Rect> r = engine::ScreenQueries::RectOf(Obj(beside));
        // A hidden element would also be free of overlap, so it has to be on screen before its
        // place is compared.
        ASSERT_TRUE(r.has_value()) << beside << " is not shown with the result";
        EXPECT_TRUE(ApartOnScreen(*result, *r)) << "the result panel covers " << beside;
    }
}

TEST_F(TownScreensTest, ABuildingsTimerStaysClearOfTheSideButtons) {
    // The widest marker a building shows: hours of production left.
    std::vector<engine::GameObject*> buttons;
    // The same walk as in TownButtons, but over the two side columns alone, so the minimum of six
    // counts only those and cannot be met by a button from the bottom panel.
    std::function<void(engine::Transform&)> collect = [&](engine::Transform& t) {
        if (!t.gameObject()->activeInHierarchy()) return;
        if (t.gameObject()->GetComponent<engine::Button>()) buttons.push_back(t.gameObject());
        for (engine::Transform* child : t.children()) collect(*child);
    };
    collect(Obj("UIRight")->transform());
    collect(Obj("UILeft")->transform());
    ASSERT_GE(buttons.size(), 6u) << "shop, explore, arena, scavenger, quests, check-in";
    for (Building::Type type :
         {Building::Type::FARM, Building::Type::SAWMILL, Building::Type::MINE,
          Building::Type::FACTORY, Building::Type::WAREHOUSE, Building::Type::HOSPITAL}) {
        Building::Data* data = BuildingManager::Instance()->GetData(type);
        ASSERT_TRUE(data && data->obj) << static_cast<int>(type);
        // The time is in seconds: 4 hours, 8 minutes and 13 seconds make 14400 + 480 + 13 = 14893.
        // With hours, minutes and seconds all filled the text is at its widest form.
        data->obj->ShowIndicator(4 * 3600 + 8 * 60 + 13);
        Run(0.2f);
        // The indicator is read only after the call and some frames, once the building has one and
        // it has been placed.
        ASSERT_TRUE(data->obj->indicator);
        const std::optional<engine::Rect> timer =
            engine::ScreenQueries::RectOf(data->obj->indicator->gameObject());
        ASSERT_TRUE(timer.has_value());
        for (engine::GameObject* button : buttons) {
            const std::optional<engine::Rect> b = engine::ScreenQueries::RectOf(button);
            if (!b) continue;
            const bool apart = timer->xMax() <= b->xMin() || b->xMax() <= timer->xMin() ||
                               timer->yMax() <= b->yMin() || b->yMax() <= timer->yMin();
            EXPECT_TRUE(apart) << "building " << static_cast<int>(type) << "'s timer runs under "
                               << button->name();
        }
        // Closed again so that just one timer is up when the next building is measured.
        data->obj->CloseIndicator();
    }
}

TEST_F(TownScreensTest, EveryShopPackageTileShowsSomethingThePackageHolds) {
    // A copy, so adding the sale packages to it leaves the game's own list as it was. One loop
    // then covers both kinds.
    std::vector<SalePackageData> packages = gm->promotions().packageDatas;
    for (const SalePackageData& d : gm->promotions().salePackageDatas) packages.push_back(d);
    ASSERT_FALSE(packages.empty());
    for (const SalePackageData& d : packages) {
        // The tiles are worked out from the package data alone, so no shop has to be opened. An
        // empty result would be a package with nothing to show, and the loop after it would pass
        // in silence.
        std::vector<RewardItem::Data> tiles = ShopPackageItem::Tiles(d);
        EXPECT_FALSE(tiles.empty()) << d.id;
        for (const RewardItem::Data& tile : tiles)
            EXPECT_GT(tile.amount, 0)
                << d.id << ": a tile of nothing (kind " << static_cast<int>(tile.type) << ")";
    }
}

TEST_F(TownScreensTest, LootPastTheWarehouseCapIsKeptAndTheBarSaysSo) {
    // Scavenger loot is granted past the cap; the cap only stops what the town produces.
    const int cap = BuildingManager::Instance()->MaxResource(Resource::Type::WOOD);
    // A cap of 0 would make the sums below meaningless.
    ASSERT_GT(cap, 0);
    const int stock = gm->GetResource(Resource::Type::WOOD);
    // The amount is chosen to end one past the cap from whatever stock the player has: with a cap
    // of 500 and a stock of 120 it adds 381 and ends at 501. The last argument, true, is what lets
    // it go past.
    gm->ChargeResource(Resource::Type::WOOD, cap - stock + 1, true);
    ASSERT_EQ(gm->GetResource(Resource::Type::WOOD), cap + 1);
    // With false the stock must stay exactly where it is. It may not grow by 5, and it may not be
    // cut back to the cap either, or loot already earned would be lost.
    gm->ChargeResource(Resource::Type::WOOD, 5, false);
    EXPECT_EQ(gm->GetResource(Resource::Type::WOOD), cap + 1) << "production stops at the cap";
    // The bar is refreshed by hand here, so the text read next belongs to the new stock. With the
    // numbers above it reads 501/500.
    hud->UpdateResourceUI(gm->GetPlayerData());
    EXPECT_EQ(TextOf("UITop/ResourceFrame/Bar/WOOD/Num"),
              std::to_string(cap + 1) + "/" + std::to_string(cap))
        << "the bar shows the stock as it is";
}

TEST_F(TownScreensTest, TheDeckPanelOverAnyCellLeavesTheCellAndTheWaveListInSight) {
    DeployIndicator* panel = OpenDeckPanel();
    ASSERT_NE(panel, nullptr);
    // The blinking word about waiting mechanics reads beside the tabs, not over them.
    panel->Bling(true);
    Run(0.1f);
    engine::Text* bling = panel->blingText.get();
    // The word blinks, so it has to be on at this moment. Its box would mean nothing otherwise.
    ASSERT_TRUE(bling && bling->gameObject()->activeInHierarchy());
    const std::optional<engine::Rect> blingBox = engine::ScreenQueries::RectOf(bling->gameObject());
    ASSERT_TRUE(blingBox.has_value());
    const float blingLeft = blingBox->xMax() - bling->preferredSize().x;  // right-aligned
    for (engine::GameObject* tab :
         {panel->characterTab.get(), panel->obstacleTab.get(), panel->obstacleCurrentTab.get()}) {
        const std::optional<engine::Rect> t = engine::ScreenQueries::RectOf(tab);
        ASSERT_TRUE(t.has_value());
        EXPECT_LE(t->xMax(), blingLeft) << "the waiting word runs over " << tab->name();
    }
    panel->Bling(false);
    // The panel is closed here so that the loop further down starts with none open and opens each
    // one by a tap on its own cell.
    panel->Close();
    Run(0.3f);
    ASSERT_TRUE(Obj("UIRight/StageSelect")->activeInHierarchy()) << "the deploy view's wave list";
    const std::optional<engine::Rect> waves =
        engine::ScreenQueries::RectOf(Obj("UIRight/StageSelect"));
    const std::optional<engine::Rect> top = engine::ScreenQueries::RectOf(Obj("UITop"));
    ASSERT_TRUE(waves && top);
    // Only direct children of the bottom panel are kept. TownButtons also returns those of the
    // side columns, which the deck's panel is not compared with here.
    std::vector<engine::GameObject*> below;
    for (engine::GameObject* button : TownButtons())
        if (button->transform().parent() == &Obj("UIBottom")->transform()) below.push_back(button);
    ASSERT_FALSE(below.empty()) << "the town and battle buttons";

    // Counts the cells that were really opened, because the loop skips many and would pass if it
    // skipped them all.
    int opened = 0;
    for (auto& [key, cell] : DeployManager::Instance()->currentDeployFieldItems) {
        // A locked line opens nothing; a tap on a placed survivor takes it off.
        if (!cell || !cell->normalObj->activeSelf() || cell->data->type != DeployType::NONE)
            continue;
        SCOPED_TRACE(key);
        cell->ClickItem();
        Run(0.2f);
        // Searched for again after every tap, and it has to be active, so a tap that opened
        // nothing fails here and is not measured by an old panel.
        auto* shown = engine::FindObjectOfType<DeployIndicator>();
        ASSERT_TRUE(shown && shown->gameObject()->activeSelf());
        ++opened;
        const std::optional<engine::Rect> frame =
            engine::ScreenQueries::RectOf(shown->transform().Find("Frame")->gameObject());
        // Measured by the cell's visible part, the same object that decides above whether the cell
        // is open.
        const std::optional<engine::Rect> own =
            engine::ScreenQueries::RectOf(cell->normalObj.get());
        ASSERT_TRUE(frame && own);
        EXPECT_TRUE(ApartOnScreen(*frame, *waves)) << "the panel and the wave list overlap";
        // The panel has to move with the cell: one fixed place on the screen would lie over some
        // of them.
        EXPECT_TRUE(ApartOnScreen(*frame, *own)) << "the panel covers the cell it fills";
        EXPECT_LE(frame->yMax(), top->yMin()) << "under the top panel";
        for (engine::GameObject* button : below) {
            const std::optional<engine::Rect> b = engine::ScreenQueries::RectOf(button);
            if (b) {
                EXPECT_TRUE(ApartOnScreen(*frame, *b)) << "over " << button->name();
            }
        }
        // Closed and given time to go, so that the next cell's panel is opened afresh and placed
        // for that cell.
        shown->Close();
        Run(0.2f);
    }
    EXPECT_GE(opened, 10) << "the open lines' cells";
}

TEST_F(TownScreensTest, AQuestToastLeavesTheNamesAndTheButtonsReadable) {
    // The longest of the quest lines a player can be told now.
    QuestManager* quests = QuestManager::Instance();
    ASSERT_TRUE(quests->alert);
    std::string longest;
    std::vector<Quest::Data*> all = quests->GetQuestList();
    // The daily quests are added to a local list of pointers. The quests themselves stay with the
    // manager, and one search covers both lists.
    for (Quest::Data* q : quests->GetDailyQuestList()) all.push_back(q);
    for (Quest::Data* q : all) {
        std::string line =
            TextFormat::Format(TextManager::Get("quest_complete_alert"), quests->GetQuestTitle(*q));
        // Length is counted in bytes, which stands in for the width on screen. Of two equally long
        // lines the first is kept.
        if (line.size() > longest.size()) longest = line;
    }
    ASSERT_FALSE(longest.empty());
    engine::GameObject* toast = quests->alert->gameObject();
    // Sets the line again on every call, because the toast is measured in two views and may have
    // gone in between. It returns the box, which is empty when the toast is not on screen.
    auto shownToast = [&] {
        quests->alert->SetData(longest, nullptr);
        Run(0.5f);  // past its opening, while it holds
        return engine::ScreenQueries::RectOf(toast);
    };

    // In the town: every building's name and every button stays in sight.
    std::vector<std::pair<engine::GameObject*, std::string>> uncovered;
    // Buttons and building names go into one list with a readable label each, so that a single
    // loop can check them and a failure says which one was covered.
    for (engine::GameObject* button : TownButtons()) uncovered.emplace_back(button, button->name());
    for (Building::Type type :
         {Building::Type::HQ, Building::Type::FARM, Building::Type::SAWMILL, Building::Type::MINE,
          Building::Type::FACTORY, Building::Type::WAREHOUSE, Building::Type::HOSPITAL}) {
        BuildingObject* building = BuildingManager::Instance()->GetData(type)->obj.get();
        ASSERT_TRUE(building && building->nameIndicator);
        uncovered.emplace_back(building->nameIndicator->gameObject(),
                               "the name of " + building->gameObject()->name());
    }
    // Taken after the list is filled, so the things to keep clear of were collected before the
    // toast came up.
    std::optional<engine::Rect> box = shownToast();
    ASSERT_TRUE(box.has_value()) << "the toast is shown";
    const std::optional<engine::Rect> top = engine::ScreenQueries::RectOf(Obj("UITop"));
    ASSERT_TRUE(top.has_value());
    EXPECT_LE(box->yMax(), top->yMin()) << "under the top panel";
    for (const auto& [go, what] : uncovered) {
        const std::optional<engine::Rect> r = engine::ScreenQueries::RectOf(go);
        // Unlike the other tests, a thing without a box fails here and is not passed over, since
        // each of them was in sight when it was collected.
        ASSERT_TRUE(r.has_value()) << what;
        EXPECT_TRUE(ApartOnScreen(*box, *r)) << "the toast covers " << what;
    }
    // Its line reads whole inside it.
    auto* text = toast->transform().Find("Text")->gameObject()->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), longest);
    const engine::Rect lineBox = text->GetComponent<engine::RectTransform>()->rect();
    // Compared by height: the text must not need more room from top to bottom than its own
    // rectangle gives it. The check before it makes sure that the measured text is the longest
    // line and not a leftover.
    EXPECT_LE(text->preferredSize().y, lineBox.height) << "the line runs out of the toast";

    // In the deploy view: the wave list and the buttons below.
    hud->ClickBattle();
    // Time for the move to the deploy view, so that the boxes below are those of the new view.
    Run(2.5f);
    ASSERT_TRUE(Obj("UIRight/StageSelect")->activeInHierarchy());
    box = shownToast();
    ASSERT_TRUE(box.has_value());
    // The toast is measured anew for this view, against the whole wave list and the whole bottom
    // panel and not button by button.
    for (const char* beside : {"UIRight/StageSelect", "UIBottom"}) {
        const std::optional<engine::Rect> r = engine::ScreenQueries::RectOf(Obj(beside));
        ASSERT_TRUE(r.has_value()) << beside;
        EXPECT_TRUE(ApartOnScreen(*box, *r)) << "the toast covers " << beside;
    }
}

TEST_F(TownScreensTest, APopupsFrameAndItsCloseButtonStandInsideTheScreen) {
    // Popups opened from the town, the options' saved-games chooser among them.
    for (const char* name :
         {"option", "saved_games", "quest", "shop", "daily_check", "scavenger"}) {
        // Names the popup in every failure below, which would otherwise say only which part ran
        // off the edge.
        SCOPED_TRACE(name);
        Popup* popup = popups->Open(name);
        ASSERT_NE(popup, nullptr);
        Run(0.6f);  // past the opening animation
        for (const char* part : {"Frame", "Frame/Close"}) {
            engine::Transform* t = popup->transform().Find(part);
            if (!t) continue;  // a popup closed by its own buttons only
            const std::optional<engine::Rect> box = engine::ScreenQueries::RectOf(t->gameObject());
            ASSERT_TRUE(box.has_value()) << part;
            // Screen boxes are in pixels from the left edge, so a part fits across when it lies
            // between 0 and the screen's width. The close button is checked by itself because it
            // may stick out of its frame.
            EXPECT_GE(box->xMin(), 0.f) << part << " runs off the left edge";
            EXPECT_LE(box->xMax(), static_cast<float>(engine::Screen::width()))
                << part << " runs off the right edge";
        }
        // Each popup is closed before the next opens, so every one is measured alone and not on
        // top of another.
        popups->CloseAll();
        Run(0.3f);
    }
}

TEST_F(TownScreensTest, TheBackKeyClosesTheDeckPanelBeforeAskingToQuit) {
    DeployIndicator* panel = OpenDeckPanel();
    ASSERT_NE(panel, nullptr);
    // The panel must really be open, or the first key press would have nothing to close and would
    // go straight to the quit question.
    ASSERT_TRUE(panel->gameObject()->activeSelf());

    gm->OnEscapeKey();
    Run(0.3f);
    // The first press is used up by the panel. It has to be gone and no popup may be up, so one
    // press never does both.
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_FALSE(popups->HasPopup()) << "no quit question while the panel was open";

    // The same key again, now with nothing left to close, is what brings up the question. The text
    // on screen is compared with the one in the tables.
    gm->OnEscapeKey();
    Run(0.3f);
    EXPECT_EQ(TopMessage(), TextManager::Get("quit"));
}

}  // namespace
}  // namespace vosk
