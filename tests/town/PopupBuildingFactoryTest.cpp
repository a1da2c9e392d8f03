// The factory popup from its real template over four mechanic chains: the order of the
// entries, the card's five states with what the job button says, the shortfall notice, a job
// that spends exactly the costs shown, and the owned-mechanics line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/ObstacleManager.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "town/PopupBuildingFactory.h"
#include "town/ResourceListItem.h"
#include "town/TownFixture.h"
#include "ui/PopupDialogue.h"

namespace vosk {
namespace {

using BT = Building::Type;
using BS = Building::State;
using RT = Resource::Type;

/// Chains: wall (ids 1, 2, 3; factory levels 1, 3, 5), gun (10, 11; 1, 2), tesla (20; 4) and
/// saw (30; 1). The wall is researched to level 1 and the gun to level 1; the factory stands
/// at level 2.
class PopupBuildingFactoryTest : public test::TownSceneTest {
protected:
    // The base set-up comes first, as the design data, the player and the buildings it provides
    // are filled in here.
    void SetUp() override {
        TownSceneTest::SetUp();
        real = RealPopups();
        // Builds one table row. Hit points, damage, storage and time grow with the level, so rows
        // of one chain differ; the path is what ties them into a chain.
        auto row = [](int id, const std::string& path, int level, int unlock, int wood, int iron,
                      int food, int workers) {
            Obstacle::ModelData m;
            m.id = id;
            m.type = Obstacle::Type::OBSTACLE;
            m.name = "mechanic_name_" + path;
            m.path = path;
            m.level = level;
            m.unlockLevel = unlock;
            m.hp = 100 * level;
            m.damage = 7 * level;
            m.storage_amount = level;
            m.resourceWood = wood;
            m.resourceIron = iron;
            m.resourceFood = food;
            m.productCharacter = workers;
            m.produceTime = 600 * level;
            return m;
        };
        // The rows are mixed on purpose: 10 stands before 3 and saw comes last. An expected order
        // of entries therefore cannot come from the order of the table.
        design().obstacleDatas = {
            row(1, "wall", 1, 1, 10, 10, 0, 1),  row(2, "wall", 2, 3, 40, 40, 0, 1),
            row(10, "gun", 1, 1, 10, 20, 0, 1),  row(3, "wall", 3, 5, 90, 90, 0, 1),
            row(11, "gun", 2, 2, 30, 60, 10, 2), row(20, "tesla", 1, 4, 10, 10, 0, 1),
            row(30, "saw", 1, 1, 5, 5, 0, 1)};
        // Maps a chain's path to its researched level. Tesla and saw are absent, which is what
        // makes them unresearched.
        player().researchObjects = {{"wall", 1}, {"gun", 1}};
        store = ObstacleManager::Instance();
        store->SetModelData(design().obstacleDatas);
        // Starts with no owned mechanics and passes that empty list to the store, so the owned
        // count begins at 0.
        player().obstacleDatas.clear();
        store->SetCurrentData(player().obstacleDatas);
        SetBuilding(BT::HQ, 4);
        SetBuilding(BT::FACTORY, 2);
    }
    // Opens the popup through the real manager and then gives it the factory's view, since opening
    // alone does not tell it which building it serves. The short run lets the opening finish.
    PopupBuildingFactory& Open() {
        auto* popup = dynamic_cast<PopupBuildingFactory*>(real->Open("building_factory"));
        EXPECT_NE(popup, nullptr);
        popup->SetData(View(BT::FACTORY));
        rt.Run(0.3f);
        return *popup;
    }
    // Picks the entry by id, because its position depends on the sorting. A missing id is reported
    // as a failure; otherwise the checks that follow would read the card selected before.
    void Select(PopupBuildingFactory& p, int id) {
        for (const auto& e : p.entries)
            if (e.id == id) return p.SelectObstacle(e);
        ADD_FAILURE() << "no entry " << id;
    }
    // Empty when the top popup is no notice. The 4 seconds let the text type itself out before it
    // is read, and closing the notice puts the factory popup back on top for the next case.
    std::string Notice() {
        auto* notice = dynamic_cast<PopupDialogue*>(real->GetCurrentPopup());
        if (!notice) return {};
        rt.Run(4.f);
        std::string text = notice->messageText->text();
        notice->Close();
        rt.Run(0.5f);
        return text;
    }
    static std::string T(const char* key) { return TextManager::Get(key); }

    PopupManager* real = nullptr;
    ObstacleManager* store = nullptr;
};

TEST_F(PopupBuildingFactoryTest, UnlockedBeforeLockedUnresearchedFirstThenById) {
    PopupBuildingFactory& p = Open();
    // wall shows its researched row 1, gun its row 10; tesla is locked at factory level 2.
    std::vector<int> ids;
    // Saw (30) leads because it is unlocked and unresearched. Wall (1) and gun (10) are unlocked
    // and researched, so their ids decide. Tesla (20) needs factory level 4 and goes last in spite
    // of being unresearched.
    for (const auto& e : p.entries) ids.push_back(e.id);
    EXPECT_EQ(ids, (std::vector<int>{30, 1, 10, 20}));
    ASSERT_TRUE(p.currentObstacleData.has_value());
    EXPECT_EQ(p.currentObstacleData->id, 30) << "the first entry is selected";
    EXPECT_EQ(p.titleText->text(), bm->GetName(BT::FACTORY) + " Lv.2");
}

TEST_F(PopupBuildingFactoryTest, TheCardsFiveStatesAndWhatTheJobButtonAnswers) {
    // 500 of each is far above any cost in the table, so a covered button in this test comes from
    // levels and not from a shortage.
    player().hasResources[RT::WOOD] = 500;
    player().hasResources[RT::IRON] = 500;
    player().hasResources[RT::FOOD] = 500;
    PopupBuildingFactory& p = Open();
    // With the factory at level 2, tesla asks for 4 and the wall's next row for 3, so both are
    // covered. The gun's next row asks for 2 and is open. The wall's state text is empty, so the
    // level it needs is only told by tapping the button.
    struct Case {
        const char* what;
        int id;
        std::string state, button;
        bool available, costs;
        std::string notice;  // what a tap on the unavailable button says
    } cases[] = {
        {"locked", 20, TextFormat::Format(T("require_factory_level"), 4), T("research"), false,
         true, TextFormat::Format(T("require_factory_level"), 4)},
        {"unresearched", 30, T("possible_research"), T("research"), true, true, ""},
        {"next level needs a higher factory", 1, "", T("level_up"), false, true,
         TextFormat::Format(T("require_factory_level"), 3)},
        {"next level open", 10, T("possible_levelup"), T("level_up"), true, true, ""},
    };
    for (const Case& c : cases) {
        Select(p, c.id);
        EXPECT_EQ(p.currentSelectState->text(), c.state) << c.what;
        EXPECT_EQ(p.buttonText->text(), c.button) << c.what;
        // disableProducingObj is the cover over the button: active means that no job can start.
        EXPECT_EQ(!p.disableProducingObj->activeSelf(), c.available) << c.what;
        EXPECT_EQ(p.obstacleResourceObj->activeSelf(), c.costs) << c.what;
        // Only covered buttons are tapped here. Tapping an open one would start a job and change
        // the stock and the factory for the cases after it.
        if (!c.available) {
            p.ClickProduce();
            EXPECT_EQ(Notice(), c.notice) << c.what;
        }
    }
    // The last level: "max_level", no costs, and the button does nothing.
    player().researchObjects["wall"] = 3;
    // The wall's third row unlocks at factory level 5, so at this level the factory cannot be what
    // covers the button; only the end of the chain can.
    SetBuilding(BT::FACTORY, 5);
    // Rebuilds the entries. Until then the wall's entry carries id 1, and selecting 3 would fail.
    p.SetData(View(BT::FACTORY));
    Select(p, 3);
    EXPECT_EQ(p.currentSelectState->text(), T("max_level"));
    EXPECT_FALSE(p.obstacleResourceObj->activeSelf());
    EXPECT_FALSE(p.produceTimeText->gameObject()->activeSelf());
    EXPECT_TRUE(p.disableProducingObj->activeSelf());
    p.ClickProduce();
    // The top popup is still the factory itself: a tap at the last level gives no notice at all.
    EXPECT_EQ(dynamic_cast<PopupDialogue*>(real->GetCurrentPopup()), nullptr);
}

TEST_F(PopupBuildingFactoryTest, ShortfallsAreListedInOrderAndAJobSpendsTheCostsShown) {
    // The gun's next row (11) asks 30 wood, 60 iron, 10 food and two workers.
    player().hasResources[RT::WOOD] = 30;
    // Wood and food match the costs exactly and must count as enough; iron is short by one.
    player().hasResources[RT::IRON] = 59;
    player().hasResources[RT::FOOD] = 10;
    // One worker by default and none from extensions gives one in all, where the row asks for two.
    gm->wallet().defaultWorker = 1;
    player().hasResources[RT::WORKER_EXTEND] = 0;
    PopupBuildingFactory& p = Open();
    Select(p, 10);
    ASSERT_TRUE(p.disableProducingObj->activeSelf());
    // The entry selected is the researched row 10, whose iron cost is 20. The card shows 60 from
    // row 11, the one a job would make.
    EXPECT_EQ(p.ironResourceItem->numText->text(), "60") << "the next row's costs are shown";
    const std::string iron = TextFormat::Format(T("not_enough_resource"), T("iron"));
    ASSERT_EQ(gm->GetRestWorkerCount(), 1);
    p.ClickProduce();
    // Each shortfall has a line of its own, with resources before workers. Wood and food are not
    // named because they suffice.
    EXPECT_EQ(Notice(), iron + "\n" + T("not_enough_worker"));

    // Now iron and workers match the costs exactly as well, which has to be enough to start.
    player().hasResources[RT::IRON] = 60;
    gm->wallet().defaultWorker = 2;
    // The stock was changed while the popup was open, so the card has to be refreshed before its
    // cover is read.
    p.UpdatePopup();
    ASSERT_FALSE(p.disableProducingObj->activeSelf());
    p.ClickProduce();
    // Stocks of 30, 60 and 10 less costs of 30, 60 and 10 leave nothing, so any other charge would
    // show.
    EXPECT_EQ(Stock(RT::WOOD), 0);
    EXPECT_EQ(Stock(RT::IRON), 0);
    EXPECT_EQ(Stock(RT::FOOD), 0);
    EXPECT_EQ(View(BT::FACTORY).currentData->state, BS::PRODUCING);
    // The job is for row 11, the next level, and not for the selected row 10.
    EXPECT_EQ(player().currentProduceObstalce, 11);
    rt.Run(0.5f);
    EXPECT_FALSE(p.gameObject()->activeInHierarchy()) << "the popup closes after a start";
}

TEST_F(PopupBuildingFactoryTest, TheOwnedLineCountsAgainstTheCap) {
    for (int i = 0; i < 3; ++i) {
        // Three mechanics made from the wall's first row, with ids 500 to 502 so that they stay
        // distinct.
        Obstacle::CurrentData c(*store->GetModelData(1));
        c.id = 500 + i;
        player().obstacleDatas.push_back(c);
    }
    // The store was given the empty list during set-up, so it gets the filled one before the popup
    // opens.
    store->SetCurrentData(player().obstacleDatas);
    PopupBuildingFactory& p = Open();
    // The cap is asked from the building manager, so this check holds for whatever cap applies.
    EXPECT_EQ(p.currentHasObjstacleText->text(),
              T("has_amount") + "(3/" + std::to_string(bm->MaxMechanic()) + ")");
}

}  // namespace
}  // namespace vosk
