// The building popup over a small town, with the real popups: what it shows, whether its build
// button may build, and the notice of a shortfall with what its closing leads to.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "foundation/TimeText.h"
#include "platform/motion/FollowCamera.h"
#include "platform/ui/Text.h"
#include "town/BuildingUpgradeIndicator.h"
#include "town/PopupBuilding.h"
#include "town/ResourceListItem.h"
#include "town/TownFixture.h"
#include "ui/PopupDialogue.h"
#include "ui/PopupMessage.h"
#include "ui/PopupShop.h"

namespace vosk {
namespace {

using BT = Building::Type;
using BS = Building::State;
using RT = Resource::Type;

// Each test starts from a level-4 headquarters and a level-1 farm and then changes only what it
// needs, so a shortfall seen in a test comes from that test's own lines.
class PopupBuildingTest : public test::TownSceneTest {
protected:
    void SetUp() override {
        TownSceneTest::SetUp();
        real = RealPopups();
        SetBuilding(BT::HQ, 4);
        SetBuilding(BT::FARM, 1);
    }
    // Stock, workers and level data must be set before this call, because SetData and the half
    // second after it settle what the popup shows. Later changes need a refresh.
    PopupBuilding& Open(BT kind) {
        auto* popup = dynamic_cast<PopupBuilding*>(real->Open("building"));
        EXPECT_NE(popup, nullptr);
        popup->SetData(View(kind));
        rt.Run(0.5f);
        return *popup;
    }
    // The button has no flag of its own here: a cover object lies over it while building is not
    // possible, so an inactive cover means available.
    bool Available(PopupBuilding& p) const { return !p.buildDisable->activeSelf(); }
    /// Every worker busy at the headquarters.
    void NoFreeWorkers() { player().buildingDatas[1].workerCount = gm->GetTotalWorkerCount(); }
    /// Taps build on a short popup and closes the notice it shows.
    std::string BuildAndCloseNotice(PopupBuilding& p) {
        p.ClickBuild();
        auto* notice = dynamic_cast<PopupDialogue*>(real->GetCurrentPopup());
        EXPECT_NE(notice, nullptr);
        // The expectation above does not stop the helper, so this return keeps a missing notice
        // from being dereferenced.
        if (!notice) return {};
        rt.Run(4.f);  // typed out
        // The text is copied before the notice closes. The second that follows lets the effects of
        // closing happen, such as the shop opening, so callers can check them right away.
        std::string text = notice->messageText->text();
        notice->Close();
        rt.Run(1.f);
        return text;
    }
    std::string Short(const char* resource) const {
        return TextFormat::Format(TextManager::Get("not_enough_resource"),
                                  TextManager::Get(resource));
    }

    PopupManager* real = nullptr;
};

TEST_F(PopupBuildingTest, ShowsTheNextLevelsCosts) {
    PopupBuilding& p = Open(BT::FARM);
    BuildingManager* b = BuildingManager::Instance();
    EXPECT_EQ(p.titleText->text(),
              b->GetName(BT::FARM) + " Lv.1 " + TextManager::Get("arrow_right") + " Lv.2");
    EXPECT_EQ(p.woodResource->numText->text(), "20");
    EXPECT_EQ(p.ironResource->numText->text(), "10");
    EXPECT_EQ(p.buildingTimeText->text(), TimeText::GetTimeHourString(600));
    EXPECT_TRUE(Available(p));
    p.Close();
    rt.Run(0.5f);

    // A building at level 0 with state NONE has the first level as its next one, so the title must
    // read from Lv.0 to Lv.1.
    SetBuilding(BT::MINE, 0, BS::NONE);
    PopupBuilding& never = Open(BT::MINE);
    EXPECT_EQ(never.titleText->text(),
              b->GetName(BT::MINE) + " Lv.0 " + TextManager::Get("arrow_right") + " Lv.1")
        << "a building never built";
}

TEST_F(PopupBuildingTest, BuildingStartsTheConstructionAndCloses) {
    PopupBuilding& p = Open(BT::FARM);
    p.ClickBuild();
    EXPECT_EQ(View(BT::FARM).currentData->state, BS::BUILDING);
    // The level already reads 2 while the state is still BUILDING: it rises when construction
    // starts, not when it ends.
    EXPECT_EQ(View(BT::FARM).currentData->level, 2);
    rt.Run(0.5f);
    EXPECT_FALSE(real->HasPopup());
}

TEST_F(PopupBuildingTest, ACostOfNothingIsNeverShort) {
    SetBuilding(BT::MINE, 0, BS::NONE);  // level 1 costs no food and no kits
    // The entries are removed, not set to zero, so the check must treat a resource missing from
    // the stock as covering a cost of zero.
    player().hasResources.erase(RT::FOOD);
    player().hasResources.erase(RT::REPAIR_KIT);
    EXPECT_TRUE(Available(Open(BT::MINE)));
}

TEST_F(PopupBuildingTest, TheStockFollowsWhileOpen) {
    player().hasResources[RT::WOOD] = 0;
    PopupBuilding& p = Open(BT::FARM);
    EXPECT_FALSE(Available(p));
    player().hasResources[RT::WOOD] = 500;
    // Writing to the stock directly tells nobody, so the open popup learns of the new wood only
    // through this refresh.
    real->UpdateAllPopup();
    EXPECT_TRUE(Available(p));
}

TEST_F(PopupBuildingTest, AKitBoughtInTheShopOverThePopupUnlocksItsBuild) {
    SetBuilding(BT::FARM, 3);  // Lv.4 wants a repair kit
    // Everything but the kit is made plentiful, so the kit alone keeps the button covered and
    // buying it must be what uncovers it.
    for (RT t : {RT::WOOD, RT::IRON, RT::FOOD}) player().hasResources[t] = 5000;
    player().hasResources[RT::REPAIR_KIT] = 0;
    player().coin = 100000;
    PopupBuilding& p = Open(BT::FARM);
    ASSERT_FALSE(Available(p));
    PopupShop* shop = PopupShop::OpenAt("Shop", PopupShop::Category::REPAIR);
    ASSERT_NE(shop, nullptr);
    rt.Run(0.5f);
    ShopItem::Data kit;
    kit.id = 1;
    kit.type = ShopItem::Type::REPAIR;
    kit.resourceType = RT::REPAIR_KIT;
    kit.amount = 1;
    kit.rate = 30;
    kit.tab = ShopItem::Tab::REPAIR;
    shop->ClickBuyItem(kit);
    auto* ask = dynamic_cast<PopupMessage*>(real->GetCurrentPopup());
    ASSERT_NE(ask, nullptr);
    // The purchase goes through a question first, and the kit is added after the yes. No refresh
    // is called here: the popup below must follow by itself.
    ask->ClickYes();
    rt.Run(0.5f);
    EXPECT_EQ(player().hasResources[RT::REPAIR_KIT], 1);
    EXPECT_TRUE(Available(p)) << "the popup under the shop follows the kit";
}

TEST_F(PopupBuildingTest, ShortResourcesAndWorkersLeadToTheShop) {
    // Only the wood is emptied; the iron stays at the fixture's stock and so gives no line in the
    // notice.
    player().hasResources[RT::WOOD] = 0;
    NoFreeWorkers();
    PopupBuilding& p = Open(BT::FARM);
    ASSERT_FALSE(Available(p));
    EXPECT_EQ(BuildAndCloseNotice(p), Short("wood") + "\n" + TextManager::Get("not_enough_worker"))
        << "iron is there: two lines, in order";
    EXPECT_EQ(View(BT::FARM).currentData->state, BS::COMPLETE) << "nothing started";
    auto* shop = dynamic_cast<PopupShop*>(real->GetCurrentPopup());
    ASSERT_NE(shop, nullptr) << "the shop";
    EXPECT_TRUE(shop->tabs.at(0).scrollObj->activeSelf()) << "on the tab of its resources";
    EXPECT_FALSE(shop->tabs.at(1).scrollObj->activeSelf());
    // The count is two because the notice has gone and the shop lies on the building popup, which
    // stays open for the player to return to.
    EXPECT_EQ(real->GetPopupCount(), 2) << "over the building popup";
}

TEST_F(PopupBuildingTest, EveryShortfallHasItsLineInTheFixedOrder) {
    SetBuilding(BT::MINE, 1);
    // A reference into the farm's own level data, so the edits reach the popup. It is taken after
    // SetBuilding, because feeding a building again replaces such edits.
    Building::LevelData& next = *View(BT::FARM).nextLevelData;
    // A million is above the stock of each of the four. The plasma cost is the one reported as a
    // repair kit, so four costs give four resource lines.
    next.resourceIron = next.resourceWood = next.resourceFood = next.resourcePlasma = 1000000;
    next.requireBuildingType = BT::MINE;
    next.requireBuildingLevel = 2;
    NoFreeWorkers();
    PopupBuilding& p = Open(BT::FARM);
    ASSERT_FALSE(Available(p));
    const std::string lines[] = {
        Short("iron"),
        Short("wood"),
        Short("food"),
        Short("repair_kit"),
        TextManager::Get("not_enough_worker"),
        TextFormat::Format(TextManager::Get("need_building_level"),
                           BuildingManager::Instance()->GetName(BT::MINE), 2)};
    std::string expected;
    // The line break goes before each line except the first, so the expected text has none at its
    // end.
    for (const std::string& line : lines) expected += (expected.empty() ? "" : "\n") + line;
    // Starts false so that the check below proves the call set it. It tells a shortage of
    // resources apart from one of workers or buildings.
    bool resource = false;
    EXPECT_EQ(p.ShortfallMessage(resource), expected);
    EXPECT_TRUE(resource);
}

// Workers cannot be bought in the shop's resource tab, so closing the notice leads nowhere: the
// same popup is on top and is the only one.
TEST_F(PopupBuildingTest, OnlyShortWorkersLeaveThePopupOpen) {
    NoFreeWorkers();
    PopupBuilding& p = Open(BT::FARM);
    EXPECT_EQ(BuildAndCloseNotice(p), TextManager::Get("not_enough_worker"));
    EXPECT_EQ(real->GetCurrentPopup(), &p);
    EXPECT_EQ(real->GetPopupCount(), 1);
}

TEST_F(PopupBuildingTest, AMissingBuildingIsShownAndTapped) {
    auto* follow = camera->gameObject()->AddComponent<engine::FollowCamera>();
    town->fieldCamera = follow;
    View(BT::FARM).nextLevelData->requireBuildingType = BT::MINE;
    View(BT::FARM).nextLevelData->requireBuildingLevel = 2;
    SetBuilding(BT::MINE, 1);
    View(BT::FARM).nextLevelData->requireBuildingType = BT::MINE;  // fed again: set again
    View(BT::FARM).nextLevelData->requireBuildingLevel = 2;
    PopupBuilding& p = Open(BT::FARM);
    ASSERT_FALSE(Available(p));
    EXPECT_EQ(BuildAndCloseNotice(p),
              TextFormat::Format(TextManager::Get("need_building_level"),
                                 BuildingManager::Instance()->GetName(BT::MINE), 2));
    EXPECT_FALSE(real->HasPopup()) << "the popup closed";
    // The list can hold other kinds of indicator and hidden ones. The cast gives null for another
    // kind, and the active check keeps a hidden overlay from passing as a tapped mine.
    bool mineOverlay =
        std::any_of(hud->markers().currentIndicators.begin(),
                    hud->markers().currentIndicators.end(), [](const engine::Ref<Indicator>& m) {
                        auto* o = dynamic_cast<BuildingUpgradeIndicator*>(m.get());
                        return o && o->gameObject()->activeSelf() && o->buildingType == BT::MINE;
                    });
    EXPECT_TRUE(mineOverlay) << "the mine was tapped once the popups had gone";
}

TEST_F(PopupBuildingTest, TheTopOfTheTableSaysToUpdate) {
    SetBuilding(BT::FARM, 5);
    // Opened by hand instead of through Open(), which would let half a second pass; closing has to
    // be seen already under way right after SetData. Level 5 has no next level to show.
    auto* popup = dynamic_cast<PopupBuilding*>(real->Open("building"));
    ASSERT_NE(popup, nullptr);
    popup->SetData(View(BT::FARM));
    EXPECT_TRUE(popup->isClosing()) << "not left open";
    auto* notice = dynamic_cast<PopupDialogue*>(real->GetCurrentPopup());
    ASSERT_NE(notice, nullptr);
    rt.Run(4.f);
    EXPECT_EQ(notice->messageText->text(), TextManager::Get("need_update"));
}

}  // namespace
}  // namespace vosk
