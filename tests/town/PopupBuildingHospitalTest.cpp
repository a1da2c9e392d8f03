// The hospital popup over a small town, with the real popups: what opening settles, the rows it
// shows, healing by time from the question panel, and the close when the last patient leaves.
#include <gtest/gtest.h>

#include <string>

#include "foundation/GameClock.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "game/CharacterManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "town/CharacterBedList.h"
#include "town/CharacterBedListItem.h"
#include "town/PopupBuildingHospital.h"
#include "town/TownFixture.h"
#include "ui/CharacterListItem.h"
#include "ui/CharacterSelectList.h"
#include "ui/PopupMessage.h"

namespace vosk {
namespace {

using BT = Building::Type;
using RT = Resource::Type;

/// A level-1 hospital (0.5 hit points a second) with two of its three beds open (bed 1 costs no
/// food), three places in the queue and three survivors of 100 full hit points on the deck.
class PopupBuildingHospitalTest : public test::TownSceneTest {
protected:
    void SetUp() override {
        TownSceneTest::SetUp();
        real = RealPopups();
        bm->bedSlots = {0, 2, 3};
        bm->bedUseFoods = {10, 0, 30};
        bm->bedWaitSlots = 3;
        SetBuilding(BT::HQ, 4);
        SetBuilding(BT::HOSPITAL, 1);
        for (int id = 101; id <= 103; ++id) {
            Character::ModelData m;
            m.id = id;
            m.name = "character_name_" + std::to_string(id);
            m.hp = 100;
            design().characterDatas.push_back(m);
            auto& c = player().characterDatas[id];
            c = Character::CurrentData(m, 1);
            c.deploy = std::to_string(id - 101) + "_0";
            DeployData d(c.deploy);
            d.type = DeployType::CHARACTER;
            d.deployId = id;
            player().currentDeck[c.deploy] = d;
        }
        player().hasResources[RT::FOOD] = 100;
        roster = CharacterManager::Instance();
        roster->SetData(design(), player());
    }
    PopupBuildingHospital& Open() {
        auto* popup = dynamic_cast<PopupBuildingHospital*>(real->Open("building_hospital"));
        EXPECT_NE(popup, nullptr);
        popup->SetData(View(BT::HOSPITAL));
        rt.Run(0.5f);
        return *popup;
    }
    int Hp(int id) { return player().characterDatas.at(id).currentHp; }
    std::vector<int> RowIds(CharacterSelectList& list) {
        std::vector<int> ids;
        for (auto* row : list.GetList()) ids.push_back(row->GetData().id);
        return ids;
    }
    CharacterBedListItem& Bed(PopupBuildingHospital& p, int idx) {
        return *dynamic_cast<CharacterBedListItem*>(p.characterBedList->GetList()[idx]);
    }
    std::string Shown(const engine::Ref<engine::Text>& t) { return t ? t->text() : ""; }

    PopupManager* real = nullptr;
    CharacterManager* roster = nullptr;
};

TEST_F(PopupBuildingHospitalTest, OpeningSettlesWhatFinishedWhileItWasClosed) {
    // 101 needed 100 s and lay down 150 s ago; 102 needs 80 s from now; 103 waits, 100 s.
    const int64_t now = GameClock::CurrentTime();
    for (int id : {101, 102, 103}) {
        player().characterDatas.at(id).currentHp = id == 102 ? 60 : 50;
        player().currentDeck.at(player().characterDatas.at(id).deploy).type = DeployType::NONE;
    }
    player().bedDatas = {{0, 101, now - 150}, {1, 102, now}};
    player().healWaitCharacters = {103};

    PopupBuildingHospital& p = Open();
    EXPECT_EQ(Hp(101), 100) << "healed while nobody looked";
    EXPECT_EQ(player().currentDeck.at("0_0").type, DeployType::CHARACTER);
    EXPECT_EQ(player().bedDatas[0].characterId, 103) << "the queue moved into the freed bed";
    EXPECT_EQ(player().bedDatas[0].startTime, now - 50) << "from the moment it freed";
    EXPECT_EQ(Shown(Bed(p, 0).remainText), "00:50");
    EXPECT_TRUE(p.gameObject()->activeSelf()) << "settling at the opening closes nothing";

    // The row's countdown settles its bed when it runs out.
    Pass(50);
    EXPECT_EQ(Hp(103), 100);
    EXPECT_EQ(player().bedDatas[0].characterId, 0);
    EXPECT_EQ(Shown(Bed(p, 0).remainText), TextManager::Get("character_state_wait"));
    EXPECT_TRUE(p.gameObject()->activeSelf()) << "102 is still in its bed";
}

TEST_F(PopupBuildingHospitalTest, RowsShowBedsTheQueueAndTheWounded) {
    player().characterDatas.at(101).currentHp = 50;
    player().characterDatas.at(102).currentHp = 60;
    player().characterDatas.at(103).currentHp = 70;
    ASSERT_TRUE(roster->HealCharacter(*roster->GetData(101), 10));
    ASSERT_TRUE(roster->HealCharacter(*roster->GetData(102), 0));
    ASSERT_FALSE(roster->HealCharacter(*roster->GetData(103), 0));

    PopupBuildingHospital& p = Open();
    ASSERT_EQ(p.characterBedList->GetList().size(), 3u) << "every bed the hospital can have";
    EXPECT_EQ(Shown(Bed(p, 0).remainText), "01:40");
    EXPECT_FALSE(Bed(p, 0).lockObj->activeSelf());
    EXPECT_TRUE(Bed(p, 2).lockObj->activeSelf());
    EXPECT_EQ(Shown(Bed(p, 2).unlockLevel), "Lv.2");
    EXPECT_EQ(RowIds(*p.characterWaitList), (std::vector<int>{103, 0, 0}))
        << "the queue padded to its places";
    EXPECT_TRUE(p.characterSelectList->GetList().empty()) << "everybody wounded is in";
    EXPECT_FALSE(p.healCompleteButtonDisable->activeSelf());
    // 103 goes to 102's bed when it frees after 80 s and needs 60 s more.
    EXPECT_EQ(Shown(p.totalRemainTimeText), "00:02:20");

    // Taking the queued survivor out lists it among the wounded again.
    p.UnSelectCharacter(p.characterWaitList->GetList()[0]->GetData());
    EXPECT_EQ(RowIds(*p.characterWaitList), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(RowIds(*p.characterSelectList), std::vector<int>{103});
    // A free bed that costs no food shows no price.
    player().bedDatas[1].characterId = 0;
    p.UpdatePopup();
    EXPECT_FALSE(Bed(p, 1).foodObj->activeSelf());
    EXPECT_EQ(p.currentEmptyBed, 1);
}

TEST_F(PopupBuildingHospitalTest, HealingByTimeEndsWithEveryPopupClosedAndTheMessage) {
    player().characterDatas.at(101).currentHp = 95;  // 10 s
    player().hasResources[RT::HP_PACK] = 0;
    roster->SetData(design(), player());
    PopupBuildingHospital& p = Open();
    ASSERT_EQ(RowIds(*p.characterSelectList), std::vector<int>{101});

    p.characterSelectList->GetList()[0]->ClickItem();
    EXPECT_TRUE(p.askObj->activeSelf());
    EXPECT_TRUE(p.healItemDisable->activeSelf()) << "no HP pack to use";
    EXPECT_EQ(Shown(p.hpPackNumText),
              TextFormat::Format(TextManager::Get("heal_pack_num"),
                                 "0/" + std::to_string(bm->MaxResource(RT::HP_PACK))));
    p.HealItem();
    EXPECT_EQ(Hp(101), 95) << "the covered button does nothing";

    p.HealTime();
    EXPECT_FALSE(p.askObj->activeSelf());
    EXPECT_EQ(player().bedDatas[0].characterId, 101);
    EXPECT_EQ(gm->GetResource(RT::FOOD), 90) << "bed 0's price";
    EXPECT_EQ(player().currentDeck.at("0_0").type, DeployType::NONE);

    Pass(11);
    EXPECT_EQ(Hp(101), 100);
    EXPECT_EQ(player().currentDeck.at("0_0").type, DeployType::CHARACTER);
    EXPECT_FALSE(p.gameObject()->activeSelf()) << "the last patient left: everything closes";
    auto* message = dynamic_cast<PopupMessage*>(real->GetCurrentPopup());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->messageLabel2->text(), TextManager::Get("complete_heal"));
}

TEST_F(PopupBuildingHospitalTest, TheAdvertWaitCountsDownAsAPlainTime) {
    // The last building advert was 16 s ago; the next one is 9:44 away.
    player().buildingAdRewardTime = GameClock::CurrentTime() - 16;
    PopupBuildingHospital& p = Open();
    EXPECT_EQ(Shown(p.adViewText), "09:44");
    rt.Run(1.f);
    EXPECT_EQ(Shown(p.adViewText), "09:43");

    player().buildingAdRewardTime = 0;  // never watched: offered at once
    p.UpdatePopup();
    EXPECT_EQ(Shown(p.adViewText), TextManager::Get("view_advertise"));
}

}  // namespace
}  // namespace vosk
