// The survivor slot, the item row and the equipped-item slot, drawn from the game's own row
// templates over the economy's record: which look each state shows and what the labels say.
#include <gtest/gtest.h>

#include <string>

#include "foundation/TextManager.h"
#include "game/CharacterManager.h"
#include "game/EconomyFixture.h"
#include "platform/core/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/CharacterItemEquip.h"
#include "ui/CharacterItemListItem.h"
#include "ui/CharacterListItem.h"

namespace vosk {
namespace {

using IT = Character::ItemType;

// Builds a design row whose name key follows from its id: Kind(101) is named "character_name_101",
// the key the slot test later looks up through TextManager.
Character::ModelData Kind(int id) {
    Character::ModelData m;
    m.id = id;
    m.name = "character_name_" + std::to_string(id);
    m.damage = 20;
    m.hp = 100;
    m.cri = 5;
    return m;
}

// Fixture with two survivor kinds, 101 and 102, in the design data. Only 101 gets a picture, and
// each test fills the rows it makes.
class CharacterListWidgetsTest : public test::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        design().characterDatas = {Kind(101), Kind(102)};
        roster = CharacterManager::Instance();
        CharacterManager::AnimationSpriteData pictures;
        pictures.id = 101;
        pictures.forwardSprite = {engine::Sprite::Load("Graphics/CharacterStat/atk")};
        roster->animationSpriteDatas = {pictures};
        // Runs last, once the kinds and pictures are in place. A test that replaces a survivor's
        // record calls it again, as the slot test does.
        roster->SetData(design(), player());
    }
    // Loads a row template, instantiates it and returns the wanted component. The checks are
    // EXPECT because ASSERT's bare return does not compile in a function that returns a reference.
    template <class Row>
    Row& Make(const char* path) {
        const engine::GameObject* tpl = engine::Resources::LoadTemplate(path);
        EXPECT_NE(tpl, nullptr);
        Row* row = engine::Instantiate(tpl)->template GetComponent<Row>();
        EXPECT_NE(row, nullptr);
        return *row;
    }
    // An unset reference counts as off, so EXPECT_FALSE holds for it too, while EXPECT_TRUE needs
    // the object both set and active.
    static bool On(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }
    template <class T>
    static bool On(const engine::Ref<T>& c) {
        return c && c->gameObject()->activeSelf();
    }

    CharacterManager* roster = nullptr;
};

TEST_F(CharacterListWidgetsTest, TheSurvivorSlotShowsEachState) {
    CharacterListItem& row = Make<CharacterListItem>("Prefabs/UI/character_slot");
    // A reference into the player's own records, not a copy: the level set to 0 at the end of the
    // test reaches GetCharacterData through it.
    auto& half = player().characterDatas[101];
    half = Character::CurrentData(Kind(101), 3);
    roster->SetData(design(), player());
    // Set after SetData, since the total comes from the roster's row for 101. Half of that total
    // should fill the gauge to 0.5, and the tolerance of 0.01 takes up any rounding.
    half.currentHp = roster->GetData(101)->statData.hp / 2;

    // A copy, so the raised unlock level stays out of the roster and 102 can still serve as the
    // plain "not owned" case.
    Character::Data locked = roster->GetCharacterData(102);
    locked.unlockLevel = 5;
    // An empty level or lockLevel and a negative fill mean that the case does not check that part.
    struct Case {
        const char* why;
        Character::Data data;
        bool none, character, lock;
        std::string level, lockLevel;
        float fill;
    };
    // One row object goes through all the cases, so each SetData must also undo the look of the
    // case before it. The owned survivor 101 has to stay last, because the name check after the
    // loop reads what that case left.
    for (const Case& c : {
             Case{"no survivor", Character::Data{}, true, false, false, "", "", -1},
             Case{"not yet available", locked, true, false, true, "", "Lv.5", -1},
             Case{"not owned", roster->GetCharacterData(102), false, true, false, "Lv.1", "", 1},
             Case{"owned at half its hit points", roster->GetCharacterData(101), false, true, false,
                  "Lv.3", "", 0.5f},
         }) {
        SCOPED_TRACE(c.why);
        row.SetData(c.data);
        EXPECT_EQ(On(row.noneObj), c.none);
        EXPECT_EQ(On(row.characterObj), c.character);
        EXPECT_EQ(On(row.lockObj), c.lock);
        if (!c.level.empty()) {
            EXPECT_EQ(row.levelText->text(), c.level);
        }
        if (!c.lockLevel.empty()) {
            EXPECT_EQ(row.lockLevelText->text(), c.lockLevel);
        }
        if (c.fill >= 0) {
            EXPECT_NEAR(row.hpGauge->fillAmount(), c.fill, 0.01f);
        }
        if (c.lock) {
            EXPECT_FALSE(On(row.nameText));
            EXPECT_FALSE(On(row.hpGauge));
        }
    }
    EXPECT_EQ(row.nameText->text(), TextManager::Get("character_name_101"));

    // A record at level 0 shows the survivor and the lock together, unlike 102 above, which shows
    // "Lv.1" and no lock.
    half.level = 0;  // known but not hired
    row.SetData(roster->GetCharacterData(101));
    EXPECT_TRUE(On(row.characterObj));
    EXPECT_TRUE(On(row.lockObj)) << "the lock stands over a survivor still to hire";
}

TEST_F(CharacterListWidgetsTest, TheItemRowShowsTheItemOrTheEmptyLook) {
    CharacterItemListItem& row = Make<CharacterItemListItem>("Prefabs/UI/character_item_row");
    // The 2 picks the name key "character_item_cri_2" and the picture; the 3 is the amount,
    // appended as "x3".
    row.SetData({IT::CRI, 2, 3});
    EXPECT_TRUE(On(row.itemObj));
    EXPECT_FALSE(On(row.noneObj));
    EXPECT_EQ(row.statText->text(), "+ 2");
    EXPECT_EQ(row.numText->text(), TextManager::Get("character_item_cri_2") + " x3");
    EXPECT_EQ(row.statImage->sprite(), row.criSprite);
    EXPECT_EQ(row.itemImage->sprite(), gm->GetCharacterItemSprite(IT::CRI, 2));

    row.SetData({IT::ATK, 1, 0});
    EXPECT_TRUE(On(row.noneObj)) << "amount 0";
    EXPECT_FALSE(On(row.itemObj));
}

TEST_F(CharacterListWidgetsTest, ASellRowIsCoveredOverTheDaysAllowance) {
    CharacterItemListItem& row = Make<CharacterItemListItem>("Prefabs/UI/character_item_row");
    auto* price = engine::GameObject::Create("Price")->AddComponent<engine::Text>();
    auto* cover = engine::GameObject::Create("Cover");
    row.sellCostText = price;
    row.disableSell = cover;
    // The item's level indexes the costs: level 2 sells for 1500, over the 1000 remaining, so the
    // cover shows; level 1 sells for 500 and fits.
    gm->survivors().itemSellCosts = {0, 500, 1500};
    player().remainSellCost = 1000;
    row.SetData({IT::HP, 2, 1});
    EXPECT_EQ(price->text(), "1,500");
    EXPECT_TRUE(cover->activeSelf());
    row.SetData({IT::HP, 1, 1});
    EXPECT_FALSE(cover->activeSelf());
}

TEST_F(CharacterListWidgetsTest, TheEquippedSlotShowsItsItem) {
    auto* slot = engine::GameObject::Create("Slot")->AddComponent<CharacterItemEquip>();
    slot->noneObj = engine::GameObject::Create("None");
    auto* picture = engine::GameObject::Create("Item")->AddComponent<engine::Image>();
    slot->itemImage = picture;
    // The second argument decides the look: at level 4 the picture shows, while level 0 means no
    // item and brings up the empty look.
    slot->SetData(IT::HP, 4);
    EXPECT_FALSE(slot->noneObj->activeSelf());
    EXPECT_TRUE(picture->gameObject()->activeSelf());
    EXPECT_EQ(picture->sprite(), gm->GetCharacterItemSprite(IT::HP, 4));
    slot->SetData(IT::HP, 0);
    EXPECT_TRUE(slot->noneObj->activeSelf());
    EXPECT_FALSE(picture->gameObject()->activeSelf());
}

}  // namespace
}  // namespace vosk
