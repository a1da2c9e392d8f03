// Arena deployment editing: the grid's cells, the selection and the size limits, and a placed
// survivor's stats frozen at the moment of placing.
#include <gtest/gtest.h>

#include "game/RosterFixture.h"
#include "modes/ArenaDeployEditor.h"
#include "modes/ArenaRankRewardItem.h"
#include "modes/PopupArena.h"

using namespace vosk;
using namespace vosk::test;

namespace {

using R = ArenaDeployEditor::Result;

Character::ArenaData Cell(const std::string& key, int id) {
    Character::ArenaData c(key);
    c.id = id;
    c.level = 1;
    return c;
}

/// A record with survivors 101, 102, ... under the given keys.
PlayerArenaData Placed(std::initializer_list<const char*> keys) {
    PlayerArenaData r;
    // Ids follow the order of the keys, so "0_0", "0_3", "2_3" get 101, 102 and 103.
    int id = 101;
    for (const char* k : keys) r.characterDatas[k] = Cell(k, id++);
    return r;
}

// An entry as the survivor list would hand it over. saved belongs to the caller and carries the
// level; null means there is no saved progress.
Character::Data Survivor(int id, Character::CurrentData* saved = nullptr) {
    Character::Data d(Kind(id), saved);
    return d;
}

TEST(ArenaDeployEditorTest, CellsRunRowByRowAndTheOpponentsSideIsMirrored) {
    PlayerArenaData r = Placed({"0_0", "0_3", "2_3"});
    // A cell's index is row * 4 + column, so "2_3" is at 2 * 4 + 3 = 11. Mirrored it is row * 4 +
    // 3 - column, which puts "2_3" at 8 and "0_0" at 3. The list covers the full grid of 20
    // although three cells are occupied.
    std::vector<Character::ArenaData> own = ArenaDeployEditor::Cells(r);
    std::vector<Character::ArenaData> other = ArenaDeployEditor::Cells(r, true);
    ASSERT_EQ(own.size(), 20u);
    ASSERT_EQ(other.size(), 20u);
    EXPECT_EQ(own[0].key, "0_0");
    EXPECT_EQ(own[0].id, 101);
    EXPECT_EQ(own[3].id, 102);
    EXPECT_EQ(own[11].key, "2_3");
    EXPECT_EQ(own[19].key, "4_3");
    EXPECT_EQ(own[1].id, 0) << "an empty cell is a placeholder with its key alone";
    EXPECT_EQ(own[1].key, "0_1");
    // Mirrored: "0_3" first in its row and "0_0" fourth.
    EXPECT_EQ(other[0].key, "0_3");
    EXPECT_EQ(other[0].id, 102);
    EXPECT_EQ(other[3].key, "0_0");
    EXPECT_EQ(other[8].key, "2_3");
    EXPECT_EQ(r.characterDatas.size(), 3u) << "placeholders are never stored";
}

// Each case gets a fresh editor and record, may pick a survivor, then clicks cells in order; the
// expectations describe the state after the last click. At least one and at most five cells may be
// occupied. The upper limit counts cells, so replacing a survivor in a full grid is allowed.
TEST(ArenaDeployEditorTest, ClicksFollowTheSelectionAndTheLimits) {
    struct Case {
        const char* name;
        std::vector<const char*> placed;
        int survivorFirst;                // a survivor picked first (0: none)
        std::vector<const char*> clicks;  // cells clicked in order
        R last;
        size_t count;          // occupied cells afterwards
        const char* keyAfter;  // the selected empty cell afterwards
        int survivorAfter;     // the selected survivor afterwards
    };
    const Case cases[] = {
        {"full: a survivor replaces the one on an occupied cell",
         {"0_0", "1_0", "2_0", "3_0", "4_0"},
         110,
         {"2_0"},
         R::Placed,
         5,
         "",
         0},
        {"full: an empty cell is refused and the survivor stays picked",
         {"0_0", "1_0", "2_0", "3_0", "4_0"},
         110,
         {"2_1"},
         R::TooMany,
         5,
         "",
         110},
        {"the last survivor cannot be taken off", {"0_0"}, 0, {"0_0"}, R::TooFew, 1, "", 0},
        {"an occupied cell is taken off above the minimum",
         {"0_0", "1_0"},
         0,
         {"1_0"},
         R::Removed,
         1,
         "",
         0},
        {"a second empty cell moves the selection",
         {"0_0"},
         0,
         {"1_1", "3_2"},
         R::Selected,
         1,
         "3_2",
         0},
        {"an occupied cell clicked with an empty one selected is taken off",
         {"0_0", "1_0"},
         0,
         {"2_2", "0_0"},
         R::Removed,
         1,
         "",
         0},
        {"a picked survivor goes onto an empty cell", {"0_0"}, 110, {"4_3"}, R::Placed, 2, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerArenaData r;
        int id = 101;
        for (const char* k : c.placed) r.characterDatas[k] = Cell(k, id++);
        ArenaDeployEditor e;
        if (c.survivorFirst) {
            EXPECT_EQ(e.ClickSurvivor(r, Survivor(c.survivorFirst)).result, R::Selected);
        }
        ArenaDeployEditor::Outcome o;
        for (const char* k : c.clicks) {
            // The editor is handed the stored cell if the place is occupied, otherwise a
            // placeholder with the key alone.
            auto it = r.characterDatas.find(k);
            o = e.ClickCell(r, it != r.characterDatas.end() ? it->second : Character::ArenaData(k));
        }
        EXPECT_EQ(o.result, c.last);
        EXPECT_EQ(static_cast<size_t>(ArenaDeployEditor::Count(r)), c.count);
        EXPECT_EQ(e.selectedKey(), c.keyAfter);
        EXPECT_EQ(e.selectedSurvivor(), c.survivorAfter);
        // The count cannot prove a replacement: in the full grid it stays 5 while "2_0" changes
        // from 103 to 110, so the id is checked too.
        if (c.last == R::Placed) {
            EXPECT_EQ(r.characterDatas.at(o.key).id, c.survivorFirst);
        }
    }
}

TEST(ArenaDeployEditorTest, ASurvivorListClickFillsTheSelectedCellUnlessFull) {
    PlayerArenaData r = Placed({"0_0", "1_0", "2_0", "3_0"});
    ArenaDeployEditor e;
    // The reverse order: cell first, survivor second. The survivor's own click then places it and
    // uses up the selection.
    EXPECT_EQ(e.ClickCell(r, Character::ArenaData("1_2")).result, R::Selected);
    ArenaDeployEditor::Outcome o = e.ClickSurvivor(r, Survivor(107));
    EXPECT_EQ(o.result, R::Placed);
    EXPECT_EQ(o.key, "1_2");
    EXPECT_EQ(r.characterDatas.at("1_2").id, 107);
    EXPECT_EQ(e.selectedKey(), "");

    // Now five: a selected empty cell refuses the next survivor and stays selected.
    EXPECT_EQ(e.ClickCell(r, Character::ArenaData("4_3")).result, R::Selected);
    // The sixth is refused before the record is touched, so no entry for "4_3" appears.
    o = e.ClickSurvivor(r, Survivor(108));
    EXPECT_EQ(o.result, R::TooMany);
    EXPECT_EQ(e.selectedKey(), "4_3");
    EXPECT_EQ(r.characterDatas.count("4_3"), 0u);
}

TEST(ArenaDeployEditorTest, APlacedSurvivorKeepsTheStatsItHadWhenPlaced) {
    Character::CurrentData saved;
    saved.id = 103;
    saved.level = 1;
    PlayerArenaData r = Placed({"0_0"});
    ArenaDeployEditor e;
    // The survivor is built on the address of saved, so a cell that kept referring to it would
    // follow later changes.
    e.ClickSurvivor(r, Survivor(103, &saved));
    e.ClickCell(r, Character::ArenaData("2_1"));
    const Character::ArenaData placed = r.characterDatas.at("2_1");
    EXPECT_EQ(placed.key, "2_1");
    EXPECT_EQ(placed.level, 1);
    EXPECT_GT(placed.statData.hp, 0);

    // The cell has to keep both level and attack from the moment of placing, whatever happens to
    // saved afterwards.
    saved.level = 4;  // levelled up later
    EXPECT_EQ(r.characterDatas.at("2_1").level, 1);
    EXPECT_EQ(r.characterDatas.at("2_1").statData.atk, placed.statData.atk);
}

TEST(ArenaLobbyLooksTest, BoxesSpreadOverTheGaugeAndBandsReadAsRanges) {
    struct Box {
        int point, max;
        float x;
    };
    // x is (point / max - 0.5) * width: 25 of 100 on a width of 600 gives (0.25 - 0.5) * 600 =
    // -150. A maximum of 0 puts the box at the left end instead of dividing by it.
    for (const Box& b : {Box{50, 100, 0.f}, Box{100, 100, 300.f}, Box{0, 100, -300.f},
                         Box{25, 100, -150.f}, Box{10, 0, -300.f}}) {
        SCOPED_TRACE(b.point);
        // The base position's x of 7 is replaced, while its y and z are carried over.
        engine::Vector3 at = PopupArena::BoxPosition(b.point, b.max, 600.f, {7.f, 40.f, 2.f});
        EXPECT_FLOAT_EQ(at.x, b.x);
        EXPECT_FLOAT_EQ(at.y, 40.f);
        EXPECT_FLOAT_EQ(at.z, 2.f);
    }
    ArenaRankRewardData one, band;
    // Equal ends are written as a single number, different ones as a range.
    one.topRank = one.lowRank = 1;
    band.topRank = 4;
    band.lowRank = 10;
    EXPECT_EQ(ArenaRankRewardItem::RankText(one), "1");
    EXPECT_EQ(ArenaRankRewardItem::RankText(band), "4 ~ 10");
}

}  // namespace
