// The headquarters popup over a small town with the real popups and markers: the survivor panel,
// the level-up gate and what a level-up takes, the selection across openings, equipping through
// the item picker, hiring, the reset and the headquarters upgrade gate.
#include <gtest/gtest.h>

#include <string>

#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "game/CharacterManager.h"
#include "game/SaveManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "town/CharacterItemIndicator.h"
#include "town/PopupBuilding.h"
#include "town/PopupBuildingHQ.h"
#include "town/TownFixture.h"
#include "ui/CharacterItemEquip.h"
#include "ui/CharacterItemList.h"
#include "ui/CharacterListItem.h"
#include "ui/CharacterSelectList.h"
#include "ui/PopupDialogue.h"
#include "ui/PopupLevelup.h"
#include "ui/PopupMessage.h"

namespace vosk {
namespace {

using BT = Building::Type;
using BS = Building::State;
using IT = Character::ItemType;

/// A survivor kind: damage 20, hp 100, cri 5, hire price 700.
Character::ModelData Kind(int id) {
    // Ids only change the name and description keys; the numbers are the same for each survivor,
    // so differences in a test come from level, items or state.
    Character::ModelData m;
    m.id = id;
    m.name = "character_name_" + std::to_string(id);
    m.desc = "character_desc_" + std::to_string(id);
    m.damage = 20;
    m.hp = 100;
    m.cri = 5;
    m.cost = 700;
    m.damageLevelRate = 0.1f;
    m.hpLevelRate = 0.1f;
    return m;
}

class PopupBuildingHQTest : public test::TownSceneTest {
protected:
    void SetUp() override {
        TownSceneTest::SetUp();
        real = RealPopups();
        // The kinds go into the design data before the first Save, which hands that data to the
        // roster.
        for (int id = 101; id <= 103; ++id) design().characterDatas.push_back(Kind(id));
        roster = CharacterManager::Instance();
        // Indexed by the level a survivor has now: going from 1 to 2 costs 100 and from 4 to 5
        // costs 400. Index 0 belongs to survivors not yet hired and is not a level-up price.
        roster->levelupCosts = {0, 100, 200, 300, 400};
        SetBuilding(BT::HQ, 2);
        Save(101, 1);
        Save(102, 2);
        Save(103, 0);  // known, not hired
        player().coin = 5000;
    }
    // Replaces the saved survivor with a fresh one and lets the roster read the data again.
    // levelItems gets one empty record per level gained: 2 at level 3, 0 at level 1. The max keeps
    // level 0 from turning -1 into a huge size. The reference returned points into the player's
    // map, so a test can go on editing the survivor.
    Character::CurrentData& Save(int id, int level) {
        Character::CurrentData& c = player().characterDatas[id];
        c = Character::CurrentData(Kind(id), level);
        c.levelItems.assign(static_cast<size_t>(std::max(0, level - 1)), {});
        roster->SetData(design(), player());
        return c;
    }
    // Uses at(), so an unknown id throws instead of adding a blank survivor. The name hides the
    // base fixture's Saved() without arguments, which therefore has to be called with its class
    // name.
    Character::CurrentData& Saved(int id) { return player().characterDatas.at(id); }
    // A missing entry reads as 0, because operator[] creates it.
    int Stock(IT type, int level) { return player().hasCharacterItems[type][level]; }
    // Takes no survivor: which one is shown depends on the selection the popup keeps from before.
    PopupBuildingHQ& Open() {
        auto* popup = dynamic_cast<PopupBuildingHQ*>(real->Open("building_hq"));
        EXPECT_NE(popup, nullptr);
        rt.Run(0.5f);
        return *popup;
    }
    // Runs on after closing, so the popup has finished leaving before a test opens it again or
    // looks at the markers.
    void Close(Popup& p) {
        p.Close();
        rt.Run(0.5f);
    }
    /// Taps the row of survivor `id`.
    void TapRow(PopupBuildingHQ& p, int id) {
        // Goes through the row's own click, as a player's tap does. If no row has the id, the test
        // fails here and does not carry on with the old selection.
        for (auto* row : p.characterList->GetList())
            if (row->GetData().id == id) return row->ClickItem();
        ADD_FAILURE() << "no row for " << id;
    }
    /// The text of the notice on top once typed out; empty when the top is no notice.
    std::string Notice() {
        // Leaves the notice open after reading it, so a test that goes on has to close it, as with
        // CloseAll.
        auto* notice = dynamic_cast<PopupDialogue*>(real->GetCurrentPopup());
        if (!notice) return {};
        rt.Run(4.f);
        return notice->messageText->text();
    }
    // The button object stays active; it is the cover over it that tells whether a level-up is
    // open.
    bool LevelupAvailable(PopupBuildingHQ& p) { return !p.levelupDisableObj->activeSelf(); }

    PopupManager* real = nullptr;
    CharacterManager* roster = nullptr;
};

TEST_F(PopupBuildingHQTest, ShowsTheRosterAndTheFirstSurvivor) {
    // Changed before opening, so the panel shows it at once: damage 20 with a level 2 item reads
    // "20+2".
    Saved(101).itemATK = 2;
    PopupBuildingHQ& p = Open();
    EXPECT_EQ(p.titleText->text(), BuildingManager::Instance()->GetName(BT::HQ) + " Lv.2");
    ASSERT_EQ(p.characterList->GetList().size(), 3u) << "hired and known survivors";
    EXPECT_EQ(p.currentSelectCharacter, 101);
    EXPECT_EQ(p.characterNameText->text(), "Lv.1 " + TextManager::Get("character_name_101"));
    EXPECT_EQ(p.atkText->text(), "20+2") << "the equipped item's level beside the stat";
    EXPECT_EQ(p.hpText->text(), "100");
    EXPECT_EQ(p.characterStateText->text(), TextManager::Get("character_state_wait"));
    // The price at index 1 of the cost table, for going from level 1 to 2.
    EXPECT_EQ(p.levelupCostText->text(), "100");
    EXPECT_FALSE(p.characterResetButton->activeSelf()) << "level 1 has nothing to reset";
    EXPECT_TRUE(p.itemATK->itemImage->gameObject()->activeSelf());
    EXPECT_TRUE(p.itemHP->noneObj->activeSelf());

    // Level 0 means known but not hired, so the panel swaps the level-up button for the hire
    // button and its price of 700.
    TapRow(p, 103);
    EXPECT_FALSE(p.levelupButtonObj->activeSelf()) << "a known survivor is hired, not levelled";
    EXPECT_TRUE(p.employButtonObj->activeSelf());
    EXPECT_EQ(p.employCostText->text(), "700");

    // A hired survivor at no hit points and not in a bed (the deploy panel leaves it out).
    Saved(102).currentHp = 0;
    // The survivor was edited behind the popup's back; tapping the row makes the panel read it
    // again.
    TapRow(p, 102);
    EXPECT_EQ(p.characterStateText->text(), TextManager::Get("character_state_wounded"));
    // The comparison before this would also pass if both sides were the bare key, so this one asks
    // for a real text.
    EXPECT_NE(TextManager::Get("character_state_wounded"), "character_state_wounded");

    // Hit points are still 0 here, so the expected text shows that working at a building takes
    // precedence over being wounded.
    Saved(102).building = static_cast<int>(BT::FARM);
    TapRow(p, 102);
    EXPECT_EQ(p.characterStateText->text(),
              TextFormat::Format(TextManager::Get("character_state_build"),
                                 BuildingManager::Instance()->GetName(BT::FARM)));
    EXPECT_TRUE(p.characterResetButton->activeSelf());
}

TEST_F(PopupBuildingHQTest, LevelUpTakesExactlyTheThreeItemsWithinTheHeadquartersLevel) {
    // `open` and `levels` are separate because a lack of coins does not cover the button: it looks
    // available and the refusal comes on the tap.
    struct Case {
        const char* why;
        int level, hqLevel, atk, hp, cri, coins;
        bool open;  // the button is not covered
        bool levels;
        std::string notice;  // empty: none
    };
    // The level asked for is the survivor's own, 3, so this text belongs to the case of a level 3
    // survivor under a level 2 headquarters.
    const std::string hq3 = TextFormat::Format(TextManager::Get("not_enough_hq_level"), 3);
    // Level 2 at headquarters level 2 may still rise, so the limit is inclusive; level 3 at
    // headquarters level 2 may not. In the cases of the empty slot and the level cap the
    // headquarters is high enough, which leaves one reason for each refusal.
    for (const Case& c : {
             Case{"three items at the headquarters' level", 2, 2, 1, 2, 3, 5000, true, true, ""},
             Case{"three items below it", 1, 2, 2, 2, 2, 5000, true, true, ""},
             Case{"above the headquarters' level", 3, 2, 1, 1, 1, 5000, false, false, hq3},
             Case{"an empty slot", 1, 5, 1, 0, 1, 5000, false, false, ""},
             Case{"at the level cap", 5, 9, 1, 1, 1, 5000, false, false, ""},
             Case{"short of coins", 2, 2, 1, 1, 1, 50, true, false, ""},
         }) {
        SCOPED_TRACE(c.why);
        // The case before leaves a level-up popup, a message box or a notice open, and
        // GetCurrentPopup would find that one.
        real->CloseAll();
        rt.Run(0.2f);
        SetBuilding(BT::HQ, c.hqLevel);
        Character::CurrentData& s = Save(101, c.level);
        s.itemATK = c.atk;
        s.itemHP = c.hp;
        s.itemCRI = c.cri;
        // Only level 1 ATK is left in stock. A level-up that took items from the stock and not
        // from the slots would change the 4.
        player().hasCharacterItems.clear();
        player().hasCharacterItems[IT::ATK][1] = 4;  // a spare item the level-up must not touch
        player().coin = c.coins;
        // The slots were filled after Save had already updated the roster, so the roster reads the
        // data once more before the popup opens.
        roster->SetData(design(), player());

        PopupBuildingHQ& p = Open();
        // This overload takes a survivor and selects it; the one used for slots takes an equip
        // slot.
        p.ClickCharacterItem(roster->GetCharacterData(101));
        EXPECT_EQ(LevelupAvailable(p), c.open);
        p.ClickLevelup();
        const Character::CurrentData& after = Saved(101);
        EXPECT_EQ(Stock(IT::ATK, 1), 4) << "the stock is never touched";
        if (c.levels) {
            EXPECT_EQ(after.level, c.level + 1);
            // One record per level gained: rising from 2 to 3 leaves 2 records, the same number as
            // the old level.
            ASSERT_EQ(after.levelItems.size(), static_cast<size_t>(c.level));
            // The newest record keeps the levels of the three items used, for the first case ATK
            // 1, HP 2 and CRI 3.
            EXPECT_EQ(after.levelItems.back(),
                      (Character::LevelItem{{IT::ATK, c.atk}, {IT::HP, c.hp}, {IT::CRI, c.cri}}));
            EXPECT_EQ(after.itemATK + after.itemHP + after.itemCRI, 0);
            // The price is looked up by the level before the rise: from level 2 it is 200, so 5000
            // becomes 4800.
            EXPECT_EQ(player().coin, c.coins - roster->levelupCosts[c.level]);
            EXPECT_NE(dynamic_cast<PopupLevelup*>(real->GetCurrentPopup()), nullptr);
        } else {
            EXPECT_EQ(after.level, c.level);
            // A refusal must not leave a record behind, nor empty the slots or take coins.
            EXPECT_EQ(after.levelItems.size(), static_cast<size_t>(c.level - 1));
            EXPECT_EQ(std::vector<int>({after.itemATK, after.itemHP, after.itemCRI}),
                      std::vector<int>({c.atk, c.hp, c.cri}))
                << "the items stay in their slots";
            EXPECT_EQ(player().coin, c.coins);
            // An open button without a level-up means too few coins: 50 against the 200 needed at
            // level 2. That answer comes in a message box and not in a notice.
            if (c.open) {
                auto* box = dynamic_cast<PopupMessage*>(real->GetCurrentPopup());
                ASSERT_NE(box, nullptr);
                EXPECT_EQ(box->message, TextManager::Get("not_enough_coin"));
            } else {
                // An empty expected text means that no notice appears: with an empty slot or at
                // the level cap the tap is silent.
                EXPECT_EQ(Notice(), c.notice);
            }
        }
    }
}

TEST_F(PopupBuildingHQTest, TheTopLevelShowsMaxLevel) {
    // Headquarters level 9 is far above the survivor's 5, so the cap alone closes the level-up.
    SetBuilding(BT::HQ, 9);
    Save(101, 5);
    PopupBuildingHQ& p = Open();
    EXPECT_EQ(p.levelupCostText->text(), "MAX Level");
    EXPECT_FALSE(LevelupAvailable(p));
}

TEST_F(PopupBuildingHQTest, TheSelectionStaysAcrossOpeningsUntilAReset) {
    PopupBuildingHQ& p = Open();
    TapRow(p, 102);
    Close(p);
    // Rebuilding the roster between the openings shows that the selection is kept by id and finds
    // survivor 102 in the new data.
    Save(101, 1);  // the roster rebuilt meanwhile
    PopupBuildingHQ& again = Open();
    EXPECT_EQ(&again, &p) << "the pooled popup";
    EXPECT_EQ(again.currentSelectCharacter, 102);
    EXPECT_EQ(again.characterNameText->text(), "Lv.2 " + TextManager::Get("character_name_102"));
    // Row 1 is survivor 102, as the rows run by id from 101. The focus mark has to follow the kept
    // selection, not just the panel.
    EXPECT_TRUE(again.characterList->GetList()[1]->focusObj->activeSelf());
    EXPECT_FALSE(again.characterList->GetList()[0]->focusObj->activeSelf());
}

TEST_F(PopupBuildingHQTest, ResetChargesItsCostAndIsSaved) {
    // Gives the reset a filled slot to empty, which the saved data is checked for at the end.
    Saved(102).itemATK = 3;
    PopupBuildingHQ& p = Open();
    TapRow(p, 102);
    p.ClickCharacterReset();
    auto* question = dynamic_cast<PopupMessage*>(real->GetCurrentPopup());
    ASSERT_NE(question, nullptr);
    // The question names the price, 1000 coins, and the survivor before anything is charged.
    EXPECT_EQ(question->message, TextFormat::Format(TextManager::Get("question_reset_character"),
                                                    1000, roster->GetCharacterName(102)));
    question->ClickYes();
    rt.Run(0.5f);

    // 5000 less the 1000 from the question.
    EXPECT_EQ(player().coin, 4000);
    EXPECT_EQ(Saved(102).level, 1);
    EXPECT_EQ(p.currentSelectCharacter, 101) << "the selection falls back to the first";
    ASSERT_TRUE(TownSceneTest::Saved());
    // Reads the save back from storage. The values there are those after the reset, so the save
    // was written once the charge and the reset were both done.
    auto stored = SaveManager::Instance()->LoadData();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->coin, 4000);
    EXPECT_EQ(stored->characterDatas.at(102).level, 1);
    EXPECT_EQ(stored->characterDatas.at(102).itemATK, 0);
}

TEST_F(PopupBuildingHQTest, SaidNoTheResetDoesNothing) {
    PopupBuildingHQ& p = Open();
    TapRow(p, 102);
    p.ClickCharacterReset();
    auto* question = dynamic_cast<PopupMessage*>(real->GetCurrentPopup());
    ASSERT_NE(question, nullptr);
    // Saying no closes the question without touching coins, level or selection.
    question->ClickNo();
    rt.Run(0.5f);
    EXPECT_EQ(player().coin, 5000);
    EXPECT_EQ(Saved(102).level, 2);
    EXPECT_EQ(p.currentSelectCharacter, 102);
}

TEST_F(PopupBuildingHQTest, SlotsUnequipAtOnceOrOpenThePickerWhoseRowEquips) {
    // One slot filled and one empty with stock of its kind, so the two answers of a slot can be
    // seen side by side.
    Saved(101).itemATK = 2;
    player().hasCharacterItems[IT::HP][1] = 1;
    player().hasCharacterItems[IT::HP][3] = 2;
    PopupBuildingHQ& p = Open();

    // A filled slot gives its item back at once, without a question or a picker.
    p.ClickCharacterItem(p.itemATK.get());
    EXPECT_EQ(Saved(101).itemATK, 0);
    // The stock held no level 2 ATK before, so the returned item makes it 1.
    EXPECT_EQ(Stock(IT::ATK, 2), 1) << "back in the stock";
    EXPECT_TRUE(p.itemATK->noneObj->activeSelf());

    // An empty slot opens the picker for its kind. The picker is a marker of the HUD and not a
    // popup, so the headquarters stays the top popup and can receive the pick.
    p.ClickCharacterItem(p.itemHP.get());
    rt.Run(0.2f);
    CharacterItemIndicator* picker = nullptr;
    for (auto& m : hud->markers().currentIndicators)
        if (auto* c = dynamic_cast<CharacterItemIndicator*>(m.get())) picker = c;
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->gameObject()->activeSelf());
    auto rows = picker->list->GetList();
    // One row per level in stock, lowest first. Level 3 is listed because the slot asks for a
    // single kind.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->GetData().level, 1);
    EXPECT_EQ(rows[1]->GetData().level, 3);

    // The pick travels from the row through the picker to the headquarters popup, which equips it.
    // One of the two level 3 items leaves the stock.
    rows[1]->ClickItem();
    EXPECT_FALSE(picker->gameObject()->activeSelf());
    EXPECT_EQ(Saved(101).itemHP, 3) << "equipped on the selected survivor";
    EXPECT_EQ(Stock(IT::HP, 3), 1);
    EXPECT_EQ(p.hpText->text(), "100+3") << "the panel follows";

    // The pointer found earlier is used again: opening the picker for another slot reuses the same
    // object.
    p.ClickCharacterItem(p.itemCRI.get());
    ASSERT_TRUE(picker->gameObject()->activeSelf()) << "the pooled picker again";
    // Closing the popup has to close the picker too, since a pick made afterwards would have no
    // headquarters popup to go to.
    Close(p);
    EXPECT_FALSE(picker->gameObject()->activeSelf()) << "no picker outlives its popup";
}

TEST_F(PopupBuildingHQTest, HiringPaysAndTurnsTheButtons) {
    PopupBuildingHQ& p = Open();
    TapRow(p, 103);
    // Hiring takes the survivor from level 0 to 1 and costs 700, so 5000 becomes 4300. The buttons
    // turn without the row being tapped again.
    p.ClickEmploy();
    EXPECT_EQ(Saved(103).level, 1);
    EXPECT_EQ(player().coin, 4300);
    EXPECT_TRUE(p.levelupButtonObj->activeSelf());
    EXPECT_FALSE(p.employButtonObj->activeSelf());
}

TEST_F(PopupBuildingHQTest, TheUpgradeWaitsForTheOtherBuildings) {
    // Ids 2 to 7 are the buildings the gate looks at here. The headquarters is at level 2 and they
    // stand at 1, below it.
    for (int id = 2; id <= 7; ++id) SetBuilding(static_cast<BT>(id), 1);
    PopupBuildingHQ& p = Open();
    ASSERT_TRUE(p.upgradeDisable->activeSelf()) << "the others are below level 2";
    // A covered upgrade button still answers a tap, with a notice that gives the condition.
    p.ClickUpgrade();
    EXPECT_EQ(Notice(), TextManager::Get("hq_upgrade_condition"));
    real->CloseAll();
    rt.Run(0.2f);

    // Equal to the headquarters' level is enough to open the gate.
    for (int id = 2; id <= 7; ++id) SetBuilding(static_cast<BT>(id), 2);
    PopupBuildingHQ& ready = Open();
    EXPECT_FALSE(ready.upgradeDisable->activeSelf());
    ready.ClickUpgrade();
    rt.Run(0.5f);
    EXPECT_NE(dynamic_cast<PopupBuilding*>(real->GetCurrentPopup()), nullptr);
    // A count of 1 shows that the headquarters popup has gone and does not wait beneath the new
    // one.
    EXPECT_EQ(real->GetPopupCount(), 1) << "in place of the headquarters popup";
}

TEST_F(PopupBuildingHQTest, UnderConstructionTheLevelBeforeCounts) {
    // While level 3 is being built the headquarters still counts as level 2, both in the title and
    // for the level-up gate.
    SetBuilding(BT::HQ, 3, BS::BUILDING);
    Save(101, 3);
    Character::CurrentData& s = Saved(101);
    // With all three slots filled and 5000 coins against a price of 300, the headquarters' level
    // is the one thing in the way: the survivor is at 3 and only 2 counts.
    s.itemATK = s.itemHP = s.itemCRI = 1;
    PopupBuildingHQ& p = Open();
    EXPECT_EQ(p.titleText->text(), BuildingManager::Instance()->GetName(BT::HQ) + " Lv.2");
    EXPECT_FALSE(LevelupAvailable(p));
}

}  // namespace
}  // namespace vosk
