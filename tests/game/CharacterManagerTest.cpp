#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "foundation/TextManager.h"
#include "game/CharacterManager.h"
#include "game/PrefsKey.h"
#include "game/RosterFixture.h"
#include "platform/core/Resources.h"
#include "platform/device/Prefs.h"

using namespace vosk;
using namespace vosk::test;
using IT = Character::ItemType;

namespace {

/// A small record: one survivor of every state the lists tell apart.
class CharacterManagerTest : public RosterTest {
protected:
    // The record is completed before FeedRoster, which builds the entries from it. Each survivor
    // differs in one respect, so a list that wrongly takes or drops one shows which condition
    // failed.
    void SetUp() override {
        RosterTest::SetUp();
        Save(101, 1, 50).itemATK = 4;  // wounded, an ATK item of level 4 equipped
        Save(102, 3, 0);               // down, two bonus entries
        Save(103, 0);                  // rescued, not hired
        Save(104, 1).building = 1;     // building the headquarters
        Save(105, 1, 10);              // in a bed
        Save(106, 1, 20);              // waiting for a bed
        Save(108, 1);                  // on the deploy grid
        // 107 was never met.
        player().bedDatas = {{0, 105, 0}, {1, 0, 0}};
        // 106 is queued without a bed; survivor id 0 in the second bed marks it as empty.
        player().healWaitCharacters = {106};
        deploy->onGrid = {108};
        // Indexed by the current level: going from 1 to 2 costs 100, from 2 to 3 costs 200. Level
        // 4 lies past the end.
        roster->levelupCosts = {0, 100, 200, 300};
        FeedRoster();
    }
};

// Each kind in the table gets an entry, met or not, so there are eight entries for seven saved
// survivors.
TEST_F(CharacterManagerTest, JoinsEveryKindWithItsSavedEntryInTableOrder) {
    ASSERT_EQ(roster->characterDatas.size(), 8u);
    std::vector<int> order;
    for (const auto& [id, d] : roster->characterDatas) order.push_back(id);
    EXPECT_EQ(order, (std::vector<int>{101, 102, 103, 104, 105, 106, 107, 108}));

    Character::Data* hired = roster->GetData(102);
    ASSERT_TRUE(hired);
    // The same address, not equal contents: a change made through the entry lands in the record
    // with no copying back.
    EXPECT_EQ(hired->currentData, &player().characterDatas.at(102))
        << "the entry writes the saved state itself";
    EXPECT_EQ(hired->level, 3);
    // 22 + 4 + 6, 100 + 30 + 6, 5 + 1 + 6.
    EXPECT_EQ(hired->statData.atk, 32);
    // Level 3 is two steps above level 1 and each adds 15 to the base of 100; the two bonus
    // entries add the last 6.
    EXPECT_EQ(hired->statData.hp, 136);
    EXPECT_EQ(hired->statData.cri, 12);

    // A survivor not yet hired and one never met both have level 0. Only the saved pointer tells
    // them apart.
    Character::Data* known = roster->GetData(103);
    EXPECT_TRUE(known->currentData);
    EXPECT_EQ(known->level, 0);
    Character::Data* unmet = roster->GetData(107);
    EXPECT_FALSE(unmet->currentData);
    EXPECT_EQ(unmet->level, 0);
    EXPECT_EQ(roster->GetData(999), nullptr);
}

// One set of survivors is run through each list, since every popup has its own conditions. Only
// 107 is missing from the current characters, while 103 counts although not hired.
TEST_F(CharacterManagerTest, ListsTakeOnlyTheSurvivorsTheirPopupsMayUse) {
    EXPECT_EQ(Ids(roster->GetCurrentCharacters()),
              (std::vector<int>{101, 102, 103, 104, 105, 106, 108}));
    // The down, the unhired, the builder and both hospital patients cannot work.
    EXPECT_EQ(Ids(roster->GetBuildAvailableCharacters()), (std::vector<int>{101, 108}));
    // The hospital takes the wounded that are free and not there already.
    EXPECT_EQ(Ids(roster->GetHealAvailableCharacters()), (std::vector<int>{101, 102}));
    EXPECT_EQ(Ids(roster->GetHealWaitCharacters()), std::vector<int>{106});
    EXPECT_EQ(Ids(roster->GetHealingCharacters()), std::vector<int>{105});
    // The hospital keeps its survivors off the deck, in a bed or in the queue.
    EXPECT_EQ(Ids(roster->GetDeployAvailableCharacter()), std::vector<int>{101});
    std::vector<Character::ArenaData> arena{Character::ArenaData("0_0"),
                                            roster->GetCharacterArenaData("1_0", 101)};
    // The arena ignores wounds, beds, the queue and construction work. It leaves out 103, not
    // hired, 107, never met, and 101, already placed; the empty cell "0_0" excludes nobody.
    EXPECT_EQ(Ids(roster->GetArenaDeployAvailableCharacterDatas(arena)),
              (std::vector<int>{102, 104, 105, 106, 108}));

    // Without a deploy grid in the scene nobody stands on it.
    engine::DestroyImmediate(deploy->gameObject());
    // 108 was held back only by standing on the grid and is offered once that is gone. Nothing
    // after this may use deploy.
    EXPECT_EQ(Ids(roster->GetDeployAvailableCharacter()), (std::vector<int>{101, 108}));
}

// GetCharacterData returns a value even for an unknown id, so callers get zero stats at level 1,
// where GetData gives null and has to be checked.
TEST_F(CharacterManagerTest, AKindNotInTheRosterGivesADetachedLevelOneView) {
    Character::Data stranger = roster->GetCharacterData(999);
    EXPECT_EQ(stranger.level, 1);
    EXPECT_EQ(stranger.statData.atk, 0);
    EXPECT_EQ(stranger.statData.hp, 0);
    EXPECT_EQ(roster->GetData(999), nullptr) << "not stored";
    EXPECT_EQ(roster->GetCharacterData(102).statData.atk, 32);
}

// The price is taken at the old level, 1, so 100 coins go. The equipped item moves into the bonus
// history, its slot is emptied and the stats are worked out anew.
TEST_F(CharacterManagerTest, LevelUpTurnsTheEquippedItemIntoABonusHealsAndSaves) {
    // Taken before the level-up so that the end of the test can compare an old copy with the
    // changed roster.
    std::vector<Character::Data> before = roster->GetBuildAvailableCharacters();
    int coins = player().coin;
    roster->CharacterLevelup(101);

    const Character::CurrentData& saved = player().characterDatas.at(101);
    EXPECT_EQ(saved.level, 2);
    // The history holds one entry per level gained, so its size is the level minus one. The
    // refusal test relies on the same rule.
    ASSERT_EQ(saved.levelItems.size(), 1u);
    EXPECT_EQ(saved.levelItems[0], (Character::LevelItem{{IT::ATK, 4}, {IT::HP, 0}, {IT::CRI, 0}}));
    EXPECT_EQ(saved.itemATK, 0);
    EXPECT_EQ(player().coin, coins - 100);
    // 21 + 2 + 4; 100 + 15; the level-up heals fully.
    Character::Data* entry = roster->GetData(101);
    EXPECT_EQ(entry->statData.atk, 27);
    EXPECT_EQ(entry->statData.hp, 115);
    // The heal has to use the new stats: with the old maximum the survivor would stop at 100 of
    // 115.
    EXPECT_EQ(saved.currentHp, 115);
    EXPECT_EQ(entry->level, 2);
    EXPECT_TRUE(Saved());

    ASSERT_EQ(roster->shown.size(), 1u);
    // The attack before is 21 although an item of level 4 was equipped: an item adds nothing until
    // the level-up turns it into a bonus.
    EXPECT_EQ(roster->shown[0].before.atk, 21);
    EXPECT_EQ(roster->shown[0].before.hp, 100);
    EXPECT_EQ(roster->shown[0].after.statData.atk, 27);
    EXPECT_EQ(quests->daily, std::vector<std::string>{"14/0/1"});
    // The numbers are the survivor, the level reached and the item levels in the order ATK, HP,
    // CRI.
    EXPECT_EQ(analytics->levelups, (std::vector<std::vector<int>>{{101, 2, 4, 0, 0}}));

    // A list taken before holds copies: its stats are those it was taken with.
    ASSERT_EQ(before[0].id, 101);
    EXPECT_EQ(before[0].statData.atk, 21);
    EXPECT_EQ(before[0].currentData, &saved) << "the saved fields stay live";
}

// Each case breaks one condition and meets the others. Level 4 has its three entries and plenty of
// coins, level 2 without an entry breaks the history rule, and 150 coins fall short of the 200
// that level 2 costs. Only the shortage of coins tells the player anything.
TEST_F(CharacterManagerTest, RefusedLevelUpsChangeNothingAndShowNothing) {
    struct Case {
        const char* why;
        int level;
        size_t entries;
        int coins;
        const char* message;
    };
    for (const Case& c : {Case{"at the level cap", 4, 3, 5000, nullptr},
                          Case{"bonus history out of step", 2, 0, 5000, nullptr},
                          Case{"too few coins", 2, 1, 150, "not_enough_coin"}}) {
        SCOPED_TRACE(c.why);
        // Messages are counted per case and so are cleared. The shown level-ups and the quest
        // steps are not, so one made by any case would stay visible.
        popups->messages.clear();
        Character::CurrentData& saved = player().characterDatas.at(108);
        saved.level = c.level;
        saved.levelItems.assign(c.entries, {{IT::ATK, 1}});
        player().coin = c.coins;
        // The entry copied its level when it was last fed, so it has to be fed again to see the
        // one just written.
        FeedRoster();
        roster->CharacterLevelup(108);
        EXPECT_EQ(saved.level, c.level);
        EXPECT_EQ(saved.levelItems.size(), c.entries);
        EXPECT_EQ(player().coin, c.coins);
        EXPECT_TRUE(roster->shown.empty());
        EXPECT_TRUE(quests->daily.empty());
        EXPECT_EQ(popups->messages.size(), c.message ? 1u : 0u);
    }
    EXPECT_FALSE(Saved()) << "nothing saved";
    // 107 has an entry with no saved survivor behind it and 999 has no entry, so each needs its
    // own check before anything is read through a pointer.
    roster->CharacterLevelup(107);  // never met: nothing to level
    roster->CharacterLevelup(999);
    EXPECT_TRUE(roster->shown.empty());
}

// A builder is held by the number of the building. Once that is complete the number goes back to 0
// and the survivor returns to the deck cell it remembers.
TEST_F(CharacterManagerTest, FinishedConstructionReleasesItsBuilders) {
    Character::CurrentData& builder = player().characterDatas.at(104);
    builder.deploy = "0_0";
    // The cell is empty while its survivor builds, but the key stays in the survivor's own record,
    // which is how 104 finds its way back.
    player().currentDeck["0_0"] = DeployData("0_0");
    SetBuilding(Building::Type::HQ, 2, Building::State::BUILDING);
    roster->CheckBuildingCharacters();
    EXPECT_EQ(builder.building, 1) << "still building";

    SetBuilding(Building::Type::HQ, 2, Building::State::COMPLETE);
    roster->CheckBuildingCharacters();
    EXPECT_EQ(builder.building, 0);
    EXPECT_EQ(player().currentDeck.at("0_0").type, DeployType::CHARACTER);
    EXPECT_EQ(player().currentDeck.at("0_0").deployId, 104);
}

TEST_F(CharacterManagerTest, AnHpPackHealsAtOnceWhenThereIsOne) {
    player().hasResources[Resource::Type::HP_PACK] = 1;
    // A copy is enough here, because it points at the same saved survivor and the heal is written
    // there. 101 goes from 50 to its maximum of 100.
    Character::Data wounded = *roster->GetData(101);
    roster->HealCharacterUseHPPack(wounded);
    EXPECT_EQ(player().characterDatas.at(101).currentHp, 100);
    EXPECT_EQ(player().hasResources[Resource::Type::HP_PACK], 0);
    // The grid is told even though 101 does not stand on it; finding no unit there is left to the
    // grid.
    EXPECT_EQ(deploy->replaced, std::vector<int>{101});

    Character::Data other = *roster->GetData(106);
    roster->HealCharacterUseHPPack(other);
    EXPECT_EQ(player().characterDatas.at(106).currentHp, 20) << "no pack left";
    // Without a pack the call ends before the grid is told, so the list still holds only the first
    // heal.
    EXPECT_EQ(deploy->replaced.size(), 1u);
}

// UpdateData copies the values into the entry with the same id. An unknown id is ignored, not
// added, so the roster stays at the eight kinds of the table.
TEST_F(CharacterManagerTest, UpdateDataReplacesOnlyAnEntryOfTheRoster) {
    Character::Data changed = *roster->GetData(101);
    changed.statData.atk = 77;
    roster->UpdateData(changed);
    EXPECT_EQ(roster->GetData(101)->statData.atk, 77);
    changed.statData.atk = 1;
    EXPECT_EQ(roster->GetData(101)->statData.atk, 77) << "the roster keeps its own copy";

    Character::Data stranger = roster->GetCharacterData(999);
    roster->UpdateData(stranger);
    EXPECT_EQ(roster->GetData(999), nullptr);
    EXPECT_EQ(roster->characterDatas.size(), 8u);
}

// Given a level, the bonus is 3 per level, 9 at level 3. Without one, the saved survivor's own
// history counts, 6 for 102. Either way hp grows by 10 per step here, not by the 15 of the roster,
// and is multiplied by the arena factor.
TEST_F(CharacterManagerTest, ArenaUnitsComeFromTheModelAndTheSavedSurvivor) {
    // Kind 102 at level 3: 22 + 4 + 9, (100 + 20 + 9) x 2, 5 + 1 + 9.
    Character::ArenaData byLevel = roster->GetCharacterArenaData("0_1", 102, 3);
    EXPECT_EQ(byLevel.key, "0_1");
    EXPECT_EQ(byLevel.statData.atk, 35);
    EXPECT_EQ(byLevel.statData.hp, 258);
    EXPECT_EQ(byLevel.statData.cri, 15);
    // The saved 102: 22 + 4 + 6, (100 + 20 + 6) x 2 (the fixed rate, not 0.15), 5 + 1 + 6.
    Character::ArenaData owned = roster->GetCharacterArenaData("0_1", 102);
    EXPECT_EQ(owned.level, 3);
    EXPECT_EQ(owned.statData.atk, 32);
    EXPECT_EQ(owned.statData.hp, 252);
    EXPECT_EQ(owned.statData.cri, 12);
    // The game manager's factors, each product rounded down.
    gm->arenaCharacterBuffATK = 1.5f;
    gm->arenaCharacterBuffHP = 1.25f;
    // The factors are read at each call, so no feeding is needed: 32 x 1.5 = 48, and 126 x 1.25 =
    // 157.5 becomes 157. Critical has no factor.
    owned = roster->GetCharacterArenaData("0_1", 102);
    EXPECT_EQ(owned.statData.atk, 48);
    EXPECT_EQ(owned.statData.hp, 157);
    EXPECT_EQ(owned.statData.cri, 12);
    // No model with the id: an empty one, 3 per level and the factors.
    Character::ArenaData none = roster->GetCharacterArenaData("0_1", 999, 2);
    EXPECT_EQ(none.id, 0);
    EXPECT_EQ(none.statData.atk, 9);
    EXPECT_EQ(none.statData.hp, 7);
}

TEST_F(CharacterManagerTest, TextsAndPicturesByKind) {
    // The text table is static and shared by all tests of the process, so it is kept here and put
    // back below. The checks in between are EXPECTs, which do not leave the test early.
    auto table = TextManager::textData;
    TextManager::textData = {{"character_name_102", "Rifle"}, {"CharacterDesc_7", "Seventh"}};
    EXPECT_EQ(roster->GetCharacterDesc(7), "Seventh");
    EXPECT_EQ(roster->GetCharacterName(102), "Rifle");
    EXPECT_EQ(roster->GetCharacterName(999), "");
    TextManager::textData = table;
    EXPECT_EQ(roster->GetAnimationSprites(101), nullptr);
    CharacterManager::AnimationSpriteData row;
    row.id = 101;
    row.forwardSprite.resize(2);
    // The second row has no id of its own, so the lookup has to match the id and not merely find a
    // row.
    roster->animationSpriteDatas = {row, CharacterManager::AnimationSpriteData{}};
    ASSERT_TRUE(roster->GetAnimationSprites(101));
    EXPECT_EQ(roster->GetAnimationSprites(101)->size(), 2u);
    // The row for 101 exists now but has no face picture, which gives null just as a missing row
    // does.
    EXPECT_EQ(roster->GetFaceSprite(101), nullptr);
}

TEST_F(CharacterManagerTest, PictureRowsReadAsTheSceneWritesThem) {
    std::vector<std::string> errors;
    engine::ReadContext ctx;
    // Without this list the reader's errors would have nowhere to go that the test could check.
    ctx.errors = &errors;
    CharacterManager::AnimationSpriteData row;
    engine::FieldTraits<CharacterManager::AnimationSpriteData>::Read(
        row,
        nlohmann::json::parse(R"({"id": 101, "faceSprite": "Graphics/Unit/survivor_pistol/face",
            "forwardSprite": ["Graphics/Unit/survivor_pistol/walk_00",
                              "Graphics/Unit/survivor_pistol/walk_01"]})"),
        ctx);
    // The message is only built when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(row.id, 101);
    ASSERT_EQ(row.forwardSprite.size(), 2u);
    EXPECT_TRUE(row.forwardSprite[1]);
    EXPECT_TRUE(row.faceSprite);
    EXPECT_FALSE(row.bedSprite) << "absent keys stay empty";
    EXPECT_TRUE(row.attackSprite.empty());
}

// The game manager lets go of the old record here, but the entries still point into it. The
// roster's own share keeps it alive until the next feed, which is why kept is read before that.
TEST_F(CharacterManagerTest, EntriesStayReadableWhenAnotherRecordIsAdopted) {
    Character::CurrentData* kept = roster->GetData(102)->currentData;
    gm->SetPlayerData(std::make_shared<PlayerData>());
    EXPECT_EQ(kept->level, 3) << "the roster keeps the record it points into";
    FeedRoster();
    EXPECT_EQ(roster->GetData(102)->currentData, &player().characterDatas.at(102));
    EXPECT_EQ(roster->GetData(102)->level, 1) << "the new record's free survivors";
}

// Guards the design data itself: a picture class without a model, a changed starting five or a gap
// in the first ten waves fails here.
TEST(ShippedRosterTest, EveryDrawnClassHasAModelAndTheStartingFiveAreFree) {
    // Cached resources are dropped first, so the design comes from the files and not from what an
    // earlier test left loaded.
    engine::Resources::UnloadAll();
    std::shared_ptr<GameData> design = GameData::Load();
    ASSERT_TRUE(design);
    std::set<std::string> survivors, zombies;
    std::vector<int> free;
    for (const auto& m : design->characterDatas) {
        survivors.insert(m.path);
        // A cost of 0 marks a free survivor. The ids are gathered in table order, so moving rows
        // in the table also changes the result.
        if (m.cost == 0) free.push_back(m.id);
    }
    for (const auto& m : design->zombieDatas) zombies.insert(m.path);
    // The art's classes: pistol, rifle, shotgun, flame thrower, melee.
    for (const char* path : {"survivor_pistol", "survivor_rifle", "survivor_shotgun",
                             "survivor_flame", "survivor_bat"})
        EXPECT_TRUE(survivors.count(path)) << path;
    // Normal, fast, fat, spitter, exploder, boss.
    for (const char* path : {"zombie_normal", "zombie_run", "zombie_fat", "zombie_spitter",
                             "zombie_explode", "zombie_boss"})
        EXPECT_TRUE(zombies.count(path)) << path;
    // The arena's starting deployment and the new game's survivors.
    EXPECT_EQ(free, (std::vector<int>{101, 102, 103, 104, 105}));
    // The first ten waves are covered.
    for (int wave = 1; wave <= 10; ++wave)
        EXPECT_TRUE(std::any_of(
            design->zombieWaveData.begin(), design->zombieWaveData.end(),
            [wave](const auto& w) { return w.startDay <= wave && wave <= w.finishDay; }))
            << "wave " << wave;
}

}  // namespace
