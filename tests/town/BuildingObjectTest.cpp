// The building object in a small town: its production collected once a second up to the
// warehouse cap on the game clock the test moves, the time to a full warehouse, the workers it
// takes and sends home, its markers by state and what a tap leads to.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "foundation/GameClock.h"
#include "foundation/ObjectTweener.h"
#include "foundation/TextManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "town/BuildingIndicator.h"
#include "town/BuildingNameIndicator.h"
#include "town/FieldInteractiveObject.h"
#include "town/TownFixture.h"
#include "units/CharacterWorker.h"

namespace vosk {
namespace {

using test::TownSceneTest;
using test::WarehouseCap;
using BT = Building::Type;
using BS = Building::State;
using RT = Resource::Type;

class BuildingObjectTest : public TownSceneTest {
protected:
    /// The farm producing with `workers` at level 5 (30 food a minute each).
    Building::Data& Producing(int workers, float remain, int secondsAgo) {
        // SetBuilding comes first and the production values are written over its result. The start
        // time is the moment of the last collection, so secondsAgo is the time still to be paid
        // out; a negative value puts it in the future.
        SetBuilding(BT::FARM, 5, BS::PRODUCING);
        Building::CurrentData& c = *View(BT::FARM).currentData;
        c.workerCount = workers;
        c.remainProduct = remain;
        c.startTime = GameClock::CurrentTime() - secondsAgo;
        return View(BT::FARM);
    }
    // Counts current markers by the name of their game object, skipping empty references. Tests
    // use it to see both that a marker appeared and that none was left behind.
    int Markers(const std::string& name) const {
        return static_cast<int>(std::count_if(
            hud->markers().currentIndicators.begin(), hud->markers().currentIndicators.end(),
            [&](const engine::Ref<Indicator>& m) { return m && m->gameObject()->name() == name; }));
    }
    int Resting() const { return static_cast<int>(town->restWorkers.size()); }
};

// Each worker brings half a unit a second, which is added to the carried fraction; whole units go
// to the warehouse and the rest waits. One worker for one second on 0.25 gives 0.75, so nothing is
// stored yet and nothing is lost.
TEST_F(BuildingObjectTest, CollectsWholeUnitsAndCarriesTheFraction) {
    struct Case {
        int workers;
        float remain;
        int secondsAgo;
        int produced;
        float carried;
    } cases[] = {
        {2, 0.25f, 3, 3, 0.25f},  // 0.25 + 0.5 x 3 x 2
        {1, 0.25f, 1, 0, 0.75f},
        {1, 0.25f, -30, 0, 0.25f},  // a clock fetched again stands before the last collection
        {0, 0.25f, 60, 0, 0.25f},   // nobody works: nothing is collected
    };
    for (const Case& c : cases) {
        Building::Data& farm = Producing(c.workers, c.remain, c.secondsAgo);
        int64_t before = farm.currentData->startTime;
        // The stock keeps growing from case to case, so the gain is measured against its value
        // just before the call.
        int food = Stock(RT::FOOD);
        Object(BT::FARM).UpdateProduct();
        EXPECT_EQ(Stock(RT::FOOD) - food, c.produced) << c.workers << " " << c.secondsAgo;
        EXPECT_FLOAT_EQ(farm.currentData->remainProduct, c.carried) << c.secondsAgo;
        // With workers present the start moves to now even if it stood in the future; otherwise
        // the farm would produce nothing until the clock caught up. With no workers it stays where
        // it was.
        EXPECT_EQ(farm.currentData->startTime, c.workers > 0 ? GameClock::CurrentTime() : before);
    }
}

TEST_F(BuildingObjectTest, TimeUntilTheWarehouseIsFull) {
    Producing(2, 0.5f, 0);
    player().hasResources[RT::FOOD] = 400;
    // There is room for 600 and half a unit is already carried, so 599.5 seconds remain, given as
    // 599 whole seconds.
    EXPECT_EQ(Object(BT::FARM).RemainTimeFullCharge(), 599) << "1,000 cap, 1 food a second";
    player().hasResources[RT::FOOD] = WarehouseCap(0);
    EXPECT_EQ(Object(BT::FARM).RemainTimeFullCharge(), 0) << "full";
    // A product the player has no entry for gives the same 0 as a full warehouse or a farm without
    // workers, so 0 alone does not mean full.
    player().hasResources.erase(RT::FOOD);
    EXPECT_EQ(Object(BT::FARM).RemainTimeFullCharge(), 0) << "no entry for the product";
    player().hasResources[RT::FOOD] = 400;
    View(BT::FARM).currentData->workerCount = 0;
    EXPECT_EQ(Object(BT::FARM).RemainTimeFullCharge(), 0) << "nobody works";
}

TEST_F(BuildingObjectTest, ProducesEverySecondUntilTheCapThenSendsEveryWorkerHome) {
    MakeWorkers();
    ASSERT_EQ(Resting(), 3);
    SetBuilding(BT::FARM, 5);
    // Two workers fill 15 units in 15 seconds, which places the moment of the cap between the
    // checks after 10, 15 and 16 seconds.
    player().hasResources[RT::FOOD] = WarehouseCap(0) - 15;
    gm->Produce(View(BT::FARM));
    gm->Produce(View(BT::FARM));
    ASSERT_EQ(View(BT::FARM).currentData->state, BS::PRODUCING);
    EXPECT_EQ(Object(BT::FARM).currentWorkers.size(), 2u) << "one figure per worker";
    EXPECT_EQ(Resting(), 1);

    Pass(10);
    EXPECT_EQ(Stock(RT::FOOD), WarehouseCap(0) - 5) << "two workers bring 1 food a second";
    EXPECT_EQ(View(BT::FARM).currentData->state, BS::PRODUCING);
    Pass(5);
    EXPECT_EQ(Stock(RT::FOOD), WarehouseCap(0)) << "the cap is reached";
    EXPECT_EQ(View(BT::FARM).currentData->state, BS::PRODUCING);
    // The step that reaches the cap only stores the last unit. The following one finds the
    // warehouse full and sends the workers home, so the farm still counts as producing for one
    // second at the cap.
    Pass(1);
    EXPECT_EQ(Stock(RT::FOOD), WarehouseCap(0));
    EXPECT_EQ(View(BT::FARM).currentData->state, BS::COMPLETE)
        << "full: at the next step every worker left";
    EXPECT_EQ(View(BT::FARM).currentData->workerCount, 0);
    EXPECT_TRUE(Object(BT::FARM).currentWorkers.empty());
    EXPECT_EQ(Resting(), 3);
    EXPECT_EQ(Markers("building"), 0);
    EXPECT_EQ(Markers("building_name"), 7) << "the farm's name is back beside the others";

    // Idle now: nothing is collected any more, even with room in the warehouse again.
    player().hasResources[RT::FOOD] = 100;
    Pass(3);
    EXPECT_EQ(Stock(RT::FOOD), 100);
}

TEST_F(BuildingObjectTest, AWorkerWhoLeavesTakesHisFigureHome) {
    MakeWorkers();
    SetBuilding(BT::MINE, 2);
    gm->Produce(View(BT::MINE));
    gm->Produce(View(BT::MINE));
    ASSERT_EQ(Object(BT::MINE).currentWorkers.size(), 2u);
    // Remembered by address, because the check is about which figure stays and not only how many.
    // The last one to come is the one to leave.
    CharacterWorker* first = Object(BT::MINE).currentWorkers.front().get();

    gm->RemoveProduce(&View(BT::MINE));
    EXPECT_EQ(View(BT::MINE).currentData->state, BS::PRODUCING) << "one worker is left";
    ASSERT_EQ(Object(BT::MINE).currentWorkers.size(), 1u);
    EXPECT_EQ(Object(BT::MINE).currentWorkers.front().get(), first) << "the first keeps his place";
    EXPECT_EQ(Resting(), 2);
    // The figure sent home is added at the end of the resting list, and its working flag must be
    // cleared with it.
    EXPECT_FALSE(town->restWorkers.back()->isWorking);
}

TEST_F(BuildingObjectTest, AnUpgradeOfAProducingFarmKeepsOnlyItsBuilders) {
    MakeWorkers();
    SetBuilding(BT::FARM, 2);
    player().hasResources[RT::FOOD] = WarehouseCap(0) - 1;
    gm->Produce(View(BT::FARM));
    gm->Produce(View(BT::FARM));
    // The two producers give way to a single builder, so two of the three figures are back at rest
    // once UpdateState has matched the figures to the saved worker count.
    ASSERT_TRUE(gm->Build(View(BT::FARM)));
    Object(BT::FARM).UpdateState();
    EXPECT_EQ(View(BT::FARM).currentData->state, BS::BUILDING);
    EXPECT_EQ(Object(BT::FARM).currentWorkers.size(), 1u) << "one builder";
    EXPECT_EQ(Resting(), 2);
    // Filling the warehouse would end a production at the next step. The construction has to
    // ignore it, or its builder would be sent home and the work left without one.
    player().hasResources[RT::FOOD] = WarehouseCap(0);
    Pass(3);
    EXPECT_EQ(View(BT::FARM).currentData->state, BS::BUILDING)
        << "a full warehouse sends no builder home";
    EXPECT_EQ(View(BT::FARM).currentData->workerCount, 1);
}

TEST_F(BuildingObjectTest, MarkersFollowTheState) {
    SetBuilding(BT::FARM, 0, BS::NONE);
    auto* name = Object(BT::FARM).nameIndicator.get();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->nameText->text(), BuildingManager::Instance()->GetName(BT::FARM) + " Lv.0");
    EXPECT_EQ(Markers("building_name"), 7);

    Building::Data& farm = View(BT::FARM);
    // The saved entry is changed directly, so the markers do not move until UpdateState is called.
    // That call must replace the name with the progress marker, giving it the 90 seconds left
    // until the finish time.
    farm.currentData->state = BS::BUILDING;
    farm.currentData->level = 1;
    farm.currentData->finishTime = GameClock::CurrentTime() + 90;
    Object(BT::FARM).UpdateState();
    ASSERT_NE(Object(BT::FARM).indicator.get(), nullptr);
    EXPECT_EQ(Object(BT::FARM).indicator->remainTime, 90);
    EXPECT_EQ(Object(BT::FARM).nameIndicator.get(), nullptr);
    EXPECT_EQ(Markers("building_name"), 6);

    // During a battle view UpdateState leaves the markers as they are, even though the state has
    // changed. The same call after the battle then catches up: the progress marker goes and the
    // seventh name returns.
    town->isBattle = true;
    farm.currentData->state = BS::COMPLETE;
    Object(BT::FARM).UpdateState();
    EXPECT_NE(Object(BT::FARM).indicator.get(), nullptr) << "no refresh in a battle view";
    town->isBattle = false;
    Object(BT::FARM).UpdateState();
    EXPECT_EQ(Object(BT::FARM).indicator.get(), nullptr);
    EXPECT_EQ(Markers("building"), 0);
    EXPECT_EQ(Markers("building_name"), 7);
}

TEST_F(BuildingObjectTest, TheCompletionPlaysOnceAfterAConstruction) {
    auto* picture = engine::GameObject::Create("Sprite");
    picture->transform().SetParent(&Object(BT::FARM).transform(), false);
    auto* pop = picture->AddComponent<ObjectTweener>();
    // Scales from half size to full size in 0.3 seconds, so a check after 0.1 seconds catches it
    // on the way and one after 0.6 seconds finds it finished.
    pop->defaultEvent = {ObjectTweener::Type::SCALE, true, {0.5f, 0.5f, 1}, {1, 1, 1}, 0.3f};
    Object(BT::FARM).completeTweener = pop;
    auto scale = [&] { return picture->transform().localScale().x; };

    SetBuilding(BT::FARM, 2, BS::BUILDING);
    // A finish time equal to now already counts as due, so the tap completes the farm and does not
    // offer to pay for the rest.
    View(BT::FARM).currentData->finishTime = GameClock::CurrentTime();
    Object(BT::FARM).ClickEvent();
    EXPECT_EQ(View(BT::FARM).currentData->state, BS::COMPLETE) << "a due construction completes";
    EXPECT_EQ(Markers("coin_complete"), 0) << "without an overlay";
    rt.Run(0.1f);
    EXPECT_LT(scale(), 0.99f) << "the building pops";
    rt.Run(0.5f);
    EXPECT_FLOAT_EQ(scale(), 1);

    // A town entered with the farm already complete does not play it.
    picture->transform().SetLocalScale({2, 2, 1});
    Feed();
    rt.Run(0.1f);
    EXPECT_FLOAT_EQ(scale(), 2);
}

// State alone does not choose the overlay. Under construction, farm and factory open one kind
// while headquarters and hospital open another. While producing, the mine leads to the upgrade
// overlay, but the factory has a run with an end and so gets the one that finishes it early.
TEST_F(BuildingObjectTest, TapsLeadToTheOverlayOfTheState) {
    struct Case {
        BT kind;
        BS state;
        int64_t remain;
        const char* overlay;
    } cases[] = {
        {BT::FARM, BS::BUILDING, 300, "coin_complete"},
        {BT::FACTORY, BS::BUILDING, 300, "coin_complete"},
        {BT::HQ, BS::BUILDING, 300, "building_coin_complete"},
        {BT::HOSPITAL, BS::BUILDING, 300, "building_coin_complete"},
        {BT::SAWMILL, BS::COMPLETE, 0, "building_upgrade"},
        {BT::MINE, BS::PRODUCING, 0, "building_upgrade"},
        {BT::FACTORY, BS::PRODUCING, 300, "coin_complete"},
    };
    SetBuilding(BT::HQ, 4);
    for (const Case& c : cases) {
        hud->ResetCurrentIndicators();
        // The buildings keep their state from case to case. After the third case the headquarters
        // itself is at level 2 and under construction, and the taps that follow must still open
        // their overlays.
        SetBuilding(c.kind, 2, c.state);
        Building::CurrentData& saved = *View(c.kind).currentData;
        saved.finishTime = GameClock::CurrentTime() + c.remain;
        // Gives a producing building the worker it would have in play, so its state and worker
        // count agree when it is tapped.
        if (c.state == BS::PRODUCING) saved.workerCount = 1;
        Object(c.kind).ClickEvent();
        EXPECT_EQ(Markers(c.overlay), 1) << c.overlay << " for kind " << static_cast<int>(c.kind);
        EXPECT_EQ(Object(c.kind).nameIndicator.get(), nullptr) << "its name gives way";
    }
}

TEST_F(BuildingObjectTest, AnUnbuiltBuildingWaitsForTheHeadquarters) {
    // No headquarters exists yet, so the tap on the farm ends in a message and opens nothing. The
    // headquarters is exempt from that condition, since nothing could otherwise be the first
    // building.
    Object(BT::FARM).ClickEvent();
    EXPECT_EQ(popups->messages, std::vector<std::string>{TextManager::Get("need_hq_building")});
    EXPECT_TRUE(popups->opened.empty()) << "no building popup";
    Object(BT::HQ).ClickEvent();
    EXPECT_EQ(popups->opened, std::vector<std::string>{"building"}) << "the HQ is always built";
    SetBuilding(BT::HQ, 1);
    Object(BT::FARM).ClickEvent();
    EXPECT_EQ(popups->opened.size(), 2u) << "with an idle HQ the farm can be built";
}

TEST_F(BuildingObjectTest, ATapOnTheProgressMarkerIsATapOnTheBuilding) {
    // The marker covers the middle of the building: a finished construction tapped there
    // completes, and whoever listens on the building's tap area hears the tap as well.
    for (bool withTapArea : {false, true}) {
        SetBuilding(BT::FARM, 2, BS::BUILDING);
        View(BT::FARM).currentData->finishTime = GameClock::CurrentTime();
        BuildingObject& farm = Object(BT::FARM);
        int heard = 0;
        if (withTapArea) {
            auto* tap = farm.gameObject()->AddComponent<FieldInteractiveObject>();
            farm.tapArea = tap;
            // The listener holds a reference that can be tested before use, so a tap arriving
            // after the building is gone does nothing.
            engine::Ref<BuildingObject> self(&farm);
            tap->AddEvent([self] {
                if (self) self->ClickEvent();
            });
            tap->AddEvent([&heard] { ++heard; });
        }
        // Called once the tap area is in place, so the marker under test is the one shown for the
        // finished construction.
        farm.UpdateState();
        ASSERT_NE(farm.indicator.get(), nullptr);
        ASSERT_NE(farm.indicator->button.get(), nullptr);
        // Presses the marker's own button and not the building. With a tap area the press must go
        // through its listeners once: the building completes through its own listener and the
        // second one counts exactly one tap.
        farm.indicator->button->onClick.Invoke();
        EXPECT_EQ(View(BT::FARM).currentData->state, BS::COMPLETE) << "tap area " << withTapArea;
        EXPECT_EQ(heard, withTapArea ? 1 : 0);
    }
}

}  // namespace
}  // namespace vosk
