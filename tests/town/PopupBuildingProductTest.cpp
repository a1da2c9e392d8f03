// The production popup from its real template: the places of the level, putting survivors to
// work and sending them back, and the countdown to a full warehouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "foundation/TimeText.h"
#include "game/CharacterManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "town/PopupBuildingProduct.h"
#include "town/ResourceListItem.h"
#include "town/TownFixture.h"
#include "ui/PopupDialogue.h"

namespace vosk {
namespace {

using BT = Building::Type;
using BS = Building::State;
using RT = Resource::Type;

/// A level-3 farm (three places, 18 food a cycle) and three free survivors.
class PopupBuildingProductTest : public test::TownSceneTest {
protected:
    void SetUp() override {
        TownSceneTest::SetUp();
        real = RealPopups();
        SetBuilding(BT::HQ, 4);
        SetBuilding(BT::WAREHOUSE, 2);
        SetBuilding(BT::FARM, 3);
        // The three go into both the design table and the player's record without a deck place,
        // and the manager reads both afterwards, so they count as free to work.
        for (int id = 101; id <= 103; ++id) {
            Character::ModelData m;
            m.id = id;
            m.name = "character_name_" + std::to_string(id);
            m.hp = 100;
            design().characterDatas.push_back(m);
            player().characterDatas[id] = Character::CurrentData(m, 1);
        }
        CharacterManager::Instance()->SetData(design(), player());
        player().hasResources[RT::FOOD] = 0;
    }
    // EXPECT_NE only records a failure and goes on, so a wrong template name would still crash at
    // SetData. The short run lets the popup settle before its texts are read.
    PopupBuildingProduct& Open() {
        auto* popup = dynamic_cast<PopupBuildingProduct*>(real->Open("building_product"));
        EXPECT_NE(popup, nullptr);
        popup->SetData(View(BT::FARM));
        rt.Run(0.3f);
        return *popup;
    }
    // An empty place has id 0, so comparing ids checks the order and the number of places at once.
    static std::vector<int> Ids(const std::vector<Character::Data>& list) {
        std::vector<int> ids;
        for (const auto& d : list) ids.push_back(d.id);
        return ids;
    }
    PopupManager* real = nullptr;
};

TEST_F(PopupBuildingProductTest, OneWorkerOfThreePlacesLeavesTheBatchUnavailable) {
    PopupBuildingProduct& p = Open();
    EXPECT_EQ(p.titleText->text(), bm->GetName(BT::FARM) + " Lv.3");
    EXPECT_EQ(p.resourceItem->numText->text(), "18");
    EXPECT_TRUE(p.restObject->activeSelf());
    // Taking the front of the free list moves 101 to the first place; the other two places stay as
    // padding, giving 101, 0, 0.
    p.ProduceCharacter(p.characterDatas.front());
    EXPECT_EQ(Ids(p.selectedCharacterDatas), (std::vector<int>{101, 0, 0}));
    EXPECT_EQ(Ids(p.characterDatas), (std::vector<int>{102, 103}));
    EXPECT_EQ(View(BT::FARM).currentData->state, BS::PRODUCING);
    EXPECT_TRUE(p.workObject->activeSelf());
    EXPECT_FALSE(p.restObject->activeSelf());
    // One worker is enough for the PRODUCING state, but the batch needs all three places filled,
    // so the tap below leads to a notice.
    EXPECT_FALSE(p.CheckProduceAvailable());
    p.ClickProduce();
    auto* notice = dynamic_cast<PopupDialogue*>(real->GetCurrentPopup());
    ASSERT_NE(notice, nullptr);
    // The notice types its text out over time; read too early it would be incomplete.
    rt.Run(4.f);
    EXPECT_EQ(notice->messageText->text(), TextManager::Get("select_character"));
}

TEST_F(PopupBuildingProductTest, SendingTheLastWorkerBackLeavesTheBuildingIdle) {
    PopupBuildingProduct& p = Open();
    p.ProduceCharacter(p.characterDatas.front());
    p.RemoveProduceCharacter(Character::Data{});  // an empty place: nothing
    EXPECT_EQ(Ids(p.selectedCharacterDatas), (std::vector<int>{101, 0, 0}));
    p.RemoveProduceCharacter(p.selectedCharacterDatas.front());
    // With no worker left the state goes back to COMPLETE, and the places are again three zeros
    // rather than a shorter list.
    EXPECT_EQ(View(BT::FARM).currentData->state, BS::COMPLETE);
    EXPECT_EQ(Ids(p.selectedCharacterDatas), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(p.restObject->activeSelf());
}

TEST_F(PopupBuildingProductTest, TheCountdownStopsWhenTheCapIsReached) {
    player().hasResources[RT::FOOD] = 10;
    gm->Produce(View(BT::FARM));  // a worker of the town fills the warehouse
    PopupBuildingProduct& p = Open();
    // Read after opening so that it matches the time the popup showed. The assertion matters: with
    // nothing left to wait for, the text comparison below would prove nothing.
    const int full = Object(BT::FARM).RemainTimeFullCharge();
    ASSERT_GT(full, 0);
    auto shown = [&] { return p.workRemainTime->text(); };
    auto text = [](int s) {
        return TextFormat::Format(TextManager::Get("product_remain_time"),
                                  TimeText::GetTimeHourString(s));
    };
    EXPECT_EQ(shown(), text(full));
    // The warehouse fills while the popup is open: the text keeps its last value.
    const std::string before = shown();
    // Stock at the maximum brings the remaining time to zero or below. Two seconds give the popup
    // several chances to write that value, and the text must not take it.
    player().hasResources[RT::FOOD] = bm->MaxResource(RT::FOOD);
    rt.Run(2.f);
    EXPECT_LE(Object(BT::FARM).RemainTimeFullCharge(), 0);
    EXPECT_EQ(shown(), before);
}

}  // namespace
}  // namespace vosk
