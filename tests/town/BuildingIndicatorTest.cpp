// The building markers over a small town's buildings: the progress marker's countdown and done
// mark, and the action overlay's buttons (production, upgrade, the building that blocks it).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "foundation/TextManager.h"
#include "foundation/TimeText.h"
#include "platform/motion/FollowCamera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "town/BuildingIndicator.h"
#include "town/BuildingUpgradeIndicator.h"
#include "town/TownFixture.h"

namespace vosk {
namespace {

using BT = Building::Type;
using BS = Building::State;

class BuildingIndicatorTest : public test::TownSceneTest {
protected:
    // Takes a progress marker straight from the HUD, so the tests can feed it times through
    // SetRemain without tapping a building. The null check is an EXPECT because a gtest ASSERT can
    // only be used in a function that returns void.
    BuildingIndicator* Progress() {
        auto* marker = dynamic_cast<BuildingIndicator*>(hud->GetIndicator("building"));
        EXPECT_NE(marker, nullptr);
        return marker;
    }
    // Taps the building and then searches the current markers for its overlay. The kind is
    // compared too, because overlays of two buildings can be listed at once, as when the
    // headquarters sends the player on to the farm. The active check skips one that was closed
    // earlier.
    BuildingUpgradeIndicator* Overlay(BT kind) {
        Object(kind).ClickEvent();
        for (const auto& m : hud->markers().currentIndicators)
            if (auto* o = dynamic_cast<BuildingUpgradeIndicator*>(m.get());
                o && o->gameObject()->activeSelf() && o->buildingType == kind)
                return o;
        ADD_FAILURE() << "no overlay for kind " << static_cast<int>(kind);
        return nullptr;
    }
    bool Done(BuildingIndicator& m) const { return m.completeObj->activeSelf(); }
};

TEST_F(BuildingIndicatorTest, TheCountdownStepsOncePerSecond) {
    SetBuilding(BT::FARM, 2, BS::BUILDING);
    BuildingIndicator* marker = Progress();
    // With no time to count, the marker has to show its done mark within this call; no frame runs
    // before the checks.
    marker->SetRemain(View(BT::FARM), 0);
    EXPECT_EQ(marker->remainText->text(), TimeText::GetTimeDayString(0));
    EXPECT_TRUE(Done(*marker)) << "no time: done at once";
    EXPECT_FALSE(marker->stateImage->gameObject()->activeSelf());

    // The same marker is used again, so SetRemain must also take back the done mark and bring back
    // the state icon that the zero time had hidden.
    marker->SetRemain(View(BT::FARM), 3);
    EXPECT_FALSE(Done(*marker));
    EXPECT_EQ(marker->stateImage->sprite(), marker->upgradingSprite) << "an upgrade's icon";
    for (int left : {2, 1}) {
        rt.Run(1.f, 0.25f);
        EXPECT_EQ(marker->remainText->text(), TimeText::GetTimeDayString(left));
        EXPECT_FALSE(Done(*marker));
    }
    // The third second is checked apart from the loop because it is the one that must switch the
    // done mark on: 3 becomes 2, 1 and then 0.
    rt.Run(1.f, 0.25f);
    EXPECT_EQ(marker->remainText->text(), TimeText::GetTimeDayString(0));
    EXPECT_TRUE(Done(*marker));
}

TEST_F(BuildingIndicatorTest, StateIcons) {
    BuildingIndicator* marker = Progress();
    SetBuilding(BT::MINE, 2, BS::BUILDING);
    marker->SetRemain(View(BT::MINE), 30);
    EXPECT_EQ(marker->stateImage->sprite(), marker->upgradingSprite) << "an upgrade";
    // The saved entry is edited directly after a view was made at level 0. Going through
    // SetBuilding again would make the view anew at level 1, and the case of a construction begun
    // under an existing view would not be covered.
    SetBuilding(BT::MINE, 0, BS::NONE);
    View(BT::MINE).currentData->state = BS::BUILDING;  // started after the view was made
    View(BT::MINE).currentData->level = 1;
    marker->SetRemain(View(BT::MINE), 30);
    EXPECT_EQ(marker->stateImage->sprite(), marker->buildingSprite) << "a first construction";
    SetBuilding(BT::MINE, 2, BS::PRODUCING);
    marker->SetRemain(View(BT::MINE), 30);
    EXPECT_EQ(marker->stateImage->sprite(), marker->producingSprite);
    // Producing alone does not decide the icon: the mine shows the producing icon in this state,
    // while the factory shows the one used for a first construction.
    SetBuilding(BT::FACTORY, 2, BS::PRODUCING);
    marker->SetRemain(View(BT::FACTORY), 30);
    EXPECT_EQ(marker->stateImage->sprite(), marker->buildingSprite) << "the factory's run";
}

TEST_F(BuildingIndicatorTest, AProducingSawmillsOverlayStopsOneWorker) {
    MakeWorkers();
    SetBuilding(BT::HQ, 4);
    SetBuilding(BT::SAWMILL, 2);
    // Each call puts one worker in, so the sawmill starts with two. The first click on the
    // overlay's button then leaves one and keeps it producing; the second takes the last one out
    // and makes it idle.
    gm->Produce(View(BT::SAWMILL));
    gm->Produce(View(BT::SAWMILL));
    BuildingUpgradeIndicator* overlay = Overlay(BT::SAWMILL);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->buildingButtonText->text(), TextManager::Get("stop_producing"));
    overlay->ClickBuilding();
    EXPECT_FALSE(overlay->gameObject()->activeSelf()) << "the overlay closes";
    EXPECT_EQ(View(BT::SAWMILL).currentData->workerCount, 1);
    EXPECT_EQ(View(BT::SAWMILL).currentData->state, BS::PRODUCING) << "one worker is left";

    // A click closes the overlay, so it has to be opened again by a tap before the next click. The
    // button's text is chosen from the state at that moment, which is why the third overlay no
    // longer offers to stop.
    overlay = Overlay(BT::SAWMILL);
    overlay->ClickBuilding();
    overlay = Overlay(BT::SAWMILL);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->buildingButtonText->text(),
              BuildingManager::Instance()->GetIndicatorName(BT::SAWMILL))
        << "idle: the button puts a worker in";
    overlay->ClickBuilding();
    EXPECT_EQ(View(BT::SAWMILL).currentData->state, BS::PRODUCING);
}

TEST_F(BuildingIndicatorTest, TheUpgradeButtonLeadsToTheBuildingPopupWhateverTheTownLacks) {
    // The farm is one level below the headquarters here and level with it further down. The
    // upgrade button must look the same in both cases, since the popup does the explaining.
    SetBuilding(BT::HQ, 2);
    SetBuilding(BT::FARM, 1);
    BuildingUpgradeIndicator* overlay = Overlay(BT::FARM);
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->upgradeButton->gameObject()->activeSelf());
    EXPECT_FALSE(overlay->upgradeFailButton->gameObject()->activeSelf());
    overlay->ClickUpgrade();
    EXPECT_EQ(popups->opened, std::vector<std::string>{"building"});

    // At the headquarters' level: the building popup says what is missing.
    SetBuilding(BT::FARM, 2);
    overlay = Overlay(BT::FARM);
    EXPECT_TRUE(overlay->upgradeButton->gameObject()->activeSelf());
    EXPECT_FALSE(overlay->upgradeFailButton->gameObject()->activeSelf());
    overlay->ClickUpgrade();
    EXPECT_EQ(popups->opened.back(), "building");

    // A headquarters without a level row: opening the overlay says nothing.
    SetBuilding(BT::HQ, 99);
    // Messages and markers from the earlier steps are cleared, so whatever is found afterwards
    // comes from this one opening.
    popups->messages.clear();
    hud->ResetCurrentIndicators();
    overlay = Overlay(BT::FARM);
    ASSERT_NE(overlay, nullptr);
    // The text after the check is evaluated only when the check fails, so front() is not called on
    // the empty list in a passing run.
    EXPECT_TRUE(popups->messages.empty()) << popups->messages.front();

    // With no row to upgrade to, the click must lead to a dialogue; the building popup is not
    // opened for such a level.
    SetBuilding(BT::FARM, 9);
    overlay = Overlay(BT::FARM);
    overlay->ClickUpgrade();
    EXPECT_EQ(popups->opened.back(), "dialogue_bottom") << "a level beyond the tables";
}

TEST_F(BuildingIndicatorTest, TheHqPointsAtTheBuildingThatHoldsItBack) {
    auto* follow = camera->gameObject()->AddComponent<engine::FollowCamera>();
    town->fieldCamera = follow;
    SetBuilding(BT::HQ, 3);
    // Ids 2 to 7 are the buildings the headquarters waits for. All are raised to its level 3 and
    // then the farm is set back to 2, so exactly one can be the answer.
    for (int id = 2; id <= 7; ++id) SetBuilding(static_cast<BT>(id), 3);
    SetBuilding(BT::FARM, 2);
    BuildingUpgradeIndicator* overlay = Overlay(BT::HQ);
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->CheckUpgradeAvailable());
    // The failed upgrade does two things at once: it gives the camera the farm as a target and
    // taps the farm, while the overlay it was called on stays open.
    overlay->UpgradeFail();
    EXPECT_TRUE(overlay->gameObject()->activeSelf()) << "the HQ's overlay stays";
    // Stops the test here if there is no target, since the next check reads the first element.
    ASSERT_EQ(follow->targets().size(), 1u);
    EXPECT_EQ(follow->targets()[0].object.get(), Object(BT::FARM).gameObject())
        << "the camera goes to the farm";
    bool farmOverlay =
        std::any_of(hud->markers().currentIndicators.begin(),
                    hud->markers().currentIndicators.end(), [](const engine::Ref<Indicator>& m) {
                        auto* o = dynamic_cast<BuildingUpgradeIndicator*>(m.get());
                        return o && o->buildingType == BT::FARM;
                    });
    EXPECT_TRUE(farmOverlay) << "and the farm is tapped";
    // Runs just past the one second the camera stays on its target, after which the target list
    // must be empty again.
    rt.Run(1.1f);
    EXPECT_TRUE(follow->targets().empty()) << "for a second";

    SetBuilding(BT::FARM, 3);
    hud->ResetCurrentIndicators();
    overlay = Overlay(BT::HQ);
    EXPECT_TRUE(overlay->CheckUpgradeAvailable()) << "nothing holds it back";
}

TEST_F(BuildingIndicatorTest, AMarkerClosesOnce) {
    SetBuilding(BT::FARM, 1);
    BuildingUpgradeIndicator* overlay = Overlay(BT::FARM);
    ASSERT_NE(overlay, nullptr);
    // Closing returns the marker to the pool. If the second call returned it again, two later
    // requests would receive the same object and two buildings would share one overlay. So the
    // first request may give back this overlay, but the second must not.
    overlay->Close();
    overlay->Close();
    Indicator* first = hud->GetIndicator("building_upgrade");
    Indicator* second = hud->GetIndicator("building_upgrade");
    EXPECT_EQ(first, overlay) << "the pool gives it out again";
    EXPECT_NE(second, first) << "but only once";
}

}  // namespace
}  // namespace vosk
