// The item picker from its real marker template: which rows it lists for a kind, and to whom a
// tapped row goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "town/CharacterItemIndicator.h"
#include "town/CharacterItemReceiver.h"
#include "town/TownFixture.h"
#include "ui/CharacterItemList.h"
#include "ui/Popup.h"

namespace vosk {
namespace {

using IT = Character::ItemType;

/// A popup that takes picks, as the headquarters and the warehouse do.
struct Receiver : Popup, CharacterItemReceiver {
    // Keeps picks in the order they arrive, so a test can count them after each tap and see that
    // none came twice.
    void SelectItem(const Character::ItemData& item) override { picks.push_back(item); }
    std::vector<Character::ItemData> picks;
};

class CharacterItemIndicatorTest : public test::TownSceneTest {
protected:
    // Writes straight into the player's save. An amount of 0 still creates the entry, which is how
    // a test gets a kind and level with nothing left.
    void Stock(IT type, int level, int amount) { player().hasCharacterItems[type][level] = amount; }
    // Fetches the picker through the HUD and gives it the kind before running 0.1 s, so the rows
    // are read after the picker has had frames to settle.
    CharacterItemIndicator& Picker(IT type) {
        auto* picker = dynamic_cast<CharacterItemIndicator*>(hud->GetIndicator("character_item"));
        EXPECT_NE(picker, nullptr);
        picker->SetData(type);
        rt.Run(0.1f);
        return *picker;
    }
    // Turns each row into "type/level x amount" in list order, so one comparison checks fields,
    // order and row count together. Two level 1 ATK items read "1/1x2".
    static std::vector<std::string> Shown(CharacterItemIndicator& p) {
        std::vector<std::string> rows;
        for (auto* row : p.list->GetList()) {
            const auto& d = row->GetData();
            rows.push_back(std::to_string(int(d.type)) + "/" + std::to_string(d.level) + "x" +
                           std::to_string(d.amount));
        }
        return rows;
    }
    /// The top popup: a receiver, or a popup that takes nothing.
    template <class P>
    P* Top() {
        // The front of currentPopups is the top, hence the insert at begin(). Popups already there
        // stay open beneath it.
        auto* p = engine::GameObject::Create("Top")->AddComponent<P>();
        popups->currentPopups.insert(popups->currentPopups.begin(), engine::Ref<Popup>(p));
        return p;
    }
};

TEST_F(CharacterItemIndicatorTest, RowsOfAKindOrOfEveryKindButLevelThree) {
    struct Case {
        const char* why;
        IT kind;
        std::vector<std::string> rows;
    };
    // HP level 3 is the telling entry: it is left out for NONE but listed when HP is asked for. HP
    // level 2 has amount 0 and shows up in neither case.
    Stock(IT::ATK, 1, 2);
    Stock(IT::HP, 3, 1);
    Stock(IT::CRI, 2, 1);
    Stock(IT::HP, 2, 0);  // none left of it
    for (const Case& c : {
             Case{"every kind but level 3", IT::NONE, {"1/1x2", "3/2x1"}},
             Case{"one kind", IT::HP, {"2/3x1"}},
         }) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(Shown(Picker(c.kind)), c.rows);
    }
    player().hasCharacterItems.erase(IT::ATK);
    // With no ATK left the list still holds one active row, whose type, level and amount are all
    // 0.
    CharacterItemIndicator& empty = Picker(IT::ATK);
    EXPECT_EQ(Shown(empty), std::vector<std::string>{"0/0x0"}) << "one empty row";
    EXPECT_TRUE(empty.list->GetList()[0]->gameObject()->activeSelf());
}

TEST_F(CharacterItemIndicatorTest, ListsLowestLevelFirst) {
    // Stocked as 4, 1, 2, so the expected 1, 2, 4 differs from the order of stocking.
    Stock(IT::CRI, 4, 1);
    Stock(IT::CRI, 1, 1);
    Stock(IT::CRI, 2, 1);
    EXPECT_EQ(Shown(Picker(IT::CRI)), (std::vector<std::string>{"3/1x1", "3/2x1", "3/4x1"}));
}

TEST_F(CharacterItemIndicatorTest, APickGoesToATopPopupThatTakesIt) {
    Stock(IT::ATK, 1, 2);
    Receiver* receiver = Top<Receiver>();
    CharacterItemIndicator& picker = Picker(IT::ATK);
    picker.list->GetList()[0]->ClickItem();
    EXPECT_FALSE(picker.gameObject()->activeSelf()) << "closed";
    ASSERT_EQ(receiver->picks.size(), 1u);
    EXPECT_EQ(receiver->picks[0].level, 1);

    // Leaves the picker with its empty row while the receiver is still on top. A tap there must
    // not hand over an item of level 0.
    player().hasCharacterItems.clear();
    Picker(IT::ATK).list->GetList()[0]->ClickItem();  // the empty row
    EXPECT_EQ(receiver->picks.size(), 1u) << "nothing picked";

    // The picker opens while the receiver is on top, and the plain popup goes above it afterwards.
    // The unchanged count shows that the target is the top popup at the moment of the tap, and
    // that the picker does not search further down for one that takes picks.
    Stock(IT::ATK, 1, 2);
    CharacterItemIndicator& again = Picker(IT::ATK);
    Top<Popup>();  // a popup that takes no picks is on top now
    again.list->GetList()[0]->ClickItem();
    EXPECT_EQ(receiver->picks.size(), 1u) << "only a popup that takes picks gets one";
}

}  // namespace
}  // namespace vosk
