// Sections: reading a table / row checks / the table set / scavenger ids.
#include "game/GameData.h"

#include <charconv>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string_view>
#include <tuple>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace vosk {
namespace {

// --- Reading a table ------------------------------------------------------------------------

using Errors = std::vector<std::string>;

/// Why a row cannot be used, or empty when it can.
template <class T>
using Check = std::function<std::string(const T&)>;

// Appends the usable rows of one table to `rows` in table order and turns each fault into a line
// in `errors`. A bad row costs only itself; a missing table or one that is not a list adds no rows
// at all.
template <class T>
void ReadTable(const nlohmann::json& root, const char* key, std::vector<T>& rows, Errors& errors,
               const Check<T>& check = {}) {
    auto it = root.find(key);
    if (it == root.end()) {
        errors.push_back(std::string(key) + ": table missing");
        return;
    }
    if (!it->is_array()) {
        errors.push_back(std::string(key) + ": not a list of rows");
        return;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        const auto& j = (*it)[i];
        // A fresh record for each index, so nothing carries over from the row before.
        T row{};
        std::string why;
        try {
            if (!j.is_object()) throw JsonRecordError("not an object");
            FromJson(j, row);
            if (check) why = check(row);
        } catch (const std::exception& e) {
            // A failed parse or a throwing check ends here as text for this one row, and the loop
            // goes on to the next.
            why = e.what();
        }
        // Parse faults and check results share one string, so an empty one means the row passed
        // both. The index in the message counts from 0: the third row is reported as "row 2".
        if (why.empty())
            rows.push_back(std::move(row));
        else
            errors.push_back(std::string(key) + " row " + std::to_string(i) + ": " + why +
                             " (skipped)");
    }
}

// --- Row checks -----------------------------------------------------------------------------

/// Keeps the first row of every key; later ones are reported.
template <class T, class K>
Check<T> Unique(std::shared_ptr<std::set<K>> seen, std::function<K(const T&)> key,
                Check<T> then = {}) {
    // The set is held by shared pointer because std::function may copy this closure; all copies
    // must record keys in the same set. It also lets a caller look at the accepted keys
    // afterwards, as the warehouse check does with its own set.
    return [=](const T& row) -> std::string {
        if (then)
            if (std::string why = then(row); !why.empty()) return why;
        // The key is recorded only after `then` has passed, so a faulty row does not use up its
        // id. If id 5 comes first with hp 0 and again with hp 10, the second row is kept.
        if (!seen->insert(key(row)).second) return "duplicate id";
        return {};
    };
}

/// The first of `checks` that finds a fault.
template <class T>
Check<T> All(std::vector<Check<T>> checks) {
    return [checks = std::move(checks)](const T& row) -> std::string {
        for (const auto& c : checks)
            if (std::string why = c(row); !why.empty()) return why;
        return {};
    };
}

/// The first of the named fields that is below 0, as "name is negative".
template <class N>
std::string FirstNegative(std::initializer_list<std::pair<const char*, N>> fields) {
    // Fields are tested in the order given, so of several negative ones only the first is named.
    // Zero passes.
    for (const auto& [name, value] : fields)
        if (value < 0) return std::string(name) + " is negative";
    return {};
}

/// The counts of a wave row by the zombie template path each one spawns, the finishing ones
/// included.
std::vector<std::pair<std::string, int64_t>> WaveKindCounts(const ZombieWaveData& w) {
    // 64 bits: a count and its finishing extra may each reach the int's top.
    std::vector<std::pair<std::string, int64_t>> counts;
    for (const auto& [path, n] : w.KindCounts()) {
        // As a view, the comparisons below compare characters, even if the path is a plain char
        // pointer.
        const std::string_view kind = path;
        // Three kinds have a finishing extra. A row with 3 for "zombie_explode" and finish_explode
        // 2 gives 5 here; other kinds keep their plain count.
        int64_t extra = kind == "zombie_explode" ? w.finish_explode
                        : kind == "zombie_I"     ? w.finish_I
                        : kind == "zombie_army"  ? w.finish_army
                                                 : 0;
        // The count is widened before the addition: 2147483647 plus 1 gives 2147483648 rather than
        // overflowing an int.
        counts.emplace_back(path, int64_t{n} + extra);
    }
    return counts;
}

std::string CheckWave(const ZombieWaveData& w) {
    // Waves count from 1, and a range of a single wave (start equal to finish) is allowed.
    if (w.startDay < 1 || w.finishDay < w.startDay) return "wave range is empty or reversed";
    // The battle interpolates between the two strengths over the range.
    if (w.startDay == w.finishDay && w.startHPS != w.finishHPS)
        return "first and last wave are equal while the strengths differ";
    if (w.startHPS <= 0 || w.finishHPS <= 0) return "spawn strength must be above 0";
    // Each count alone: a negative one would hide in the total.
    for (const auto& [name, n] : w.KindCounts())
        if (n < 0) return std::string(name) + " is negative";
    // The finishing extras need their own test because KindCounts does not add them in. A
    // finish_explode of -3 would otherwise turn a count of 5 into 2 in WaveKindCounts.
    if (std::string why = FirstNegative<int>({{"finish_explode", w.finish_explode},
                                              {"finish_I", w.finish_I},
                                              {"finish_army", w.finish_army},
                                              {"coin", w.coin}});
        !why.empty())
        return why;
    if (w.totalCount64() > std::numeric_limits<int>::max())
        return "the zombie counts add up to more than an int holds";
    // Asked only after the 64-bit total is known to fit, so the order of these two tests matters.
    if (w.totalCount() <= 0) return "no zombies in the range";
    return {};
}

// Shared by the survivor and zombie tables, so a rule added here applies to both.
std::string CheckModel(const Character::ModelData& m) {
    if (m.hp <= 0) return "hp must be above 0";
    if (m.path.empty()) return "no template path";
    if (std::string why = FirstNegative<int>({{"cost", m.cost}, {"costPlasma", m.costPlasma}});
        !why.empty())
        return why;
    // Zero is accepted for both; only values below it are refused.
    return FirstNegative<float>({{"speed", m.speed}, {"attackCool", m.attackCool}});
}

// Costs of 0 are fine, but an obstacle needs some health, a template to build it from and a level
// counted from 1.
std::string CheckObstacle(const Obstacle::ModelData& m) {
    if (m.hp <= 0) return "hp must be above 0";
    if (m.path.empty()) return "no template path";
    if (m.level < 1) return "level must be 1 or more";
    return FirstNegative<int>({{"resourceWood", m.resourceWood},
                               {"resourceIron", m.resourceIron},
                               {"resourceFood", m.resourceFood},
                               {"cost", m.cost}});
}

/// Construction costs: a negative one would pay the player for building.
std::string CheckCosts(const Building::LevelData& l) {
    // The warehouse check sends its rows through here too, so a new cost field added to this list
    // covers every building table.
    return FirstNegative<int>({{"resourceWood", l.resourceWood},
                               {"resourceIron", l.resourceIron},
                               {"resourceFood", l.resourceFood},
                               {"resourcePlasma", l.resourcePlasma}});
}

Check<Building::LevelData> CheckLevel(bool producing, std::shared_ptr<std::set<int>> seen) {
    // One `seen` set serves one table. Levels may come in any order, and a gap between them is not
    // reported here; only the warehouse table is tested for gaps.
    return [=](const Building::LevelData& l) -> std::string {
        if (l.level < 1) return "level must be 1 or more";
        if (l.buildTime < 0 || l.buildCharacter < 0) return "negative build time or workers";
        if (std::string why = CheckCosts(l); !why.empty()) return why;
        // Production and healing divide by the cycle time.
        if (producing && (l.productTime <= 0 || l.productAmount <= 0))
            return "product time and amount must be above 0";
        // Recorded last, after the other tests: a level 3 row refused for its build time leaves
        // level 3 free for a later valid row.
        if (!seen->insert(l.level).second) return "duplicate level";
        return {};
    };
}

// The match is exact and case-sensitive, so "coin" is not "COIN". A new reward kind must be added
// here, or the quests and rank bands that use it are skipped.
bool IsRewardName(const std::string& s) {
    static const std::set<std::string> names = {"COIN",     "CHARACTER",       "CHARACTER_ITEM",
                                                "MECHANIC", "SKILL",           "RESOURCE",
                                                "BOX",      "BUILDING_BOOSTER"};
    return names.count(s) != 0;
}

std::string CheckRewards(const std::vector<std::string>& type, size_t ids, size_t levels,
                         size_t amounts) {
    // The lists run in parallel, one entry per reward type. Two types with one id are refused, two
    // types with three ids pass, and a row with no types passes as having no reward.
    if (ids < type.size() || levels < type.size() || amounts < type.size())
        return "reward lists are shorter than the reward types";
    for (const auto& t : type)
        if (!IsRewardName(t)) return "unknown reward type \"" + t + "\"";
    return {};
}

// Used for both the quest and the daily quest tables.
std::string CheckQuest(const Quest::ModelData& q) {
    if (q.totalStep <= 0) return "totalStep must be above 0";
    return CheckRewards(q.rewardType, q.rewardId.size(), q.rewardLevel.size(),
                        q.rewardAmount.size());
}

std::string CheckShop(const ShopItem::Data& s) {
    if (s.rate <= 0) return "rate must be above 0";
    // The sale runs from 0 to 99 inclusive: 99 passes, 100 is refused.
    if (s.amount < 0 || s.sale < 0 || s.sale > 99) return "amount or sale out of range";
    return {};
}

// How the item id is read depends on the drop type, so the range tests come first and the id is
// then parsed by type.
std::string CheckDrop(const ExplorePointItem::DropItem& d) {
    if (d.rate < 0 || d.rate > 100) return "rate must be 0 to 100";
    if (d.amount < 0) return "amount is negative";
    // A point's survivor is its characterId; a survivor drop would carry its id where the
    // check point does not read it.
    if (d.type == ExploreCheckPoint::Type::CHARACTER)
        return "survivor drops are not used (the point's characterId is its survivor)";
    // An id such as "2_10" splits at the first underscore into kind 2 and level 10.
    if (d.type == ExploreCheckPoint::Type::CHARACTER_ITEM) {
        auto sep = d.itemId.find('_');
        int kind = 0, level = 0;
        if (sep == std::string::npos) return "item id is not \"kind_level\"";
        auto a = std::from_chars(d.itemId.data(), d.itemId.data() + sep, kind);
        auto b =
            std::from_chars(d.itemId.data() + sep + 1, d.itemId.data() + d.itemId.size(), level);
        // Both numbers must fill their part completely. "2_10x" fails because parsing stops before
        // the end, and so does "2_1_3", whose second part stops at the next underscore. "4_1"
        // parses but its kind is outside 1 to 3.
        if (a.ec != std::errc() || b.ec != std::errc() || a.ptr != d.itemId.data() + sep ||
            b.ptr != d.itemId.data() + d.itemId.size() || kind < 1 || kind > 3 || level < 1)
            return "item id is not \"kind_level\"";
    }
    // These two types carry a plain number above 0 as their id: "12" passes, while "12a", "0" and
    // an empty id do not.
    if (d.type == ExploreCheckPoint::Type::RESOURCE || d.type == ExploreCheckPoint::Type::TRAP) {
        int n = 0;
        auto r = std::from_chars(d.itemId.data(), d.itemId.data() + d.itemId.size(), n);
        if (r.ec != std::errc() || r.ptr != d.itemId.data() + d.itemId.size() || n <= 0)
            return "item id is not a number";
    }
    // Types not tested above pass with whatever item id they carry.
    return {};
}

std::string CheckPoint(const ExplorePointItem::ExplorePointData& p) {
    if (p.exploreId < 1) return "exploreId must be 1 or more";
    // Every point that reaches the table therefore has a first and a second entry in exploreTime.
    if (p.exploreTime.size() < 2) return "needs at least two star windows";
    return {};
}

std::string CheckRank(const ArenaRankRewardData& r) {
    // The top rank is the smaller number: a band from 1 to 3 has topRank 1 and lowRank 3. A band
    // of one rank, such as 5 to 5, is allowed.
    if (r.topRank < 1 || r.lowRank < r.topRank) return "rank band is empty or reversed";
    return CheckRewards(r.rewardType, r.rewardId.size(), r.rewardLevel.size(),
                        r.rewardAmount.size());
}

}  // namespace

// --- The table set ----------------------------------------------------------------------------

std::shared_ptr<GameData> GameData::FromJson(const nlohmann::json& root,
                                             std::vector<std::string>& errors) {
    // The one fault that gives null. Every other one adds a line to `errors` and still returns a
    // table set, perhaps with rows missing, so a non-null result does not mean there were no
    // errors.
    if (!root.is_object()) {
        errors.push_back("Data/Data is not an object");
        return nullptr;
    }
    auto d = std::make_shared<GameData>();
    // No check is passed for this table or the next, so every row that parses is kept, repeated
    // ones included.
    ReadTable(root, "zombieCreateDatas", d->zombieCreateDatas, errors);
    ReadTable(root, "objectDatas", d->objectDatas, errors);
    using CM = Character::ModelData;
    auto survivorIds = std::make_shared<std::set<int>>();
    ReadTable<CM>(root, "characterDatas", d->characterDatas, errors,
                  Unique<CM, int>(
                      survivorIds, [](const CM& m) { return m.id; }, CheckModel));
    // A separate set from the survivors', so the same id may stand in both tables.
    auto zombieIds = std::make_shared<std::set<int>>();
    ReadTable<CM>(root, "zombieDatas", d->zombieDatas, errors,
                  Unique<CM, int>(
                      zombieIds, [](const CM& m) { return m.id; }, CheckModel));
    using OM = Obstacle::ModelData;
    auto obstacleIds = std::make_shared<std::set<int>>();
    ReadTable<OM>(root, "obstacleDatas", d->obstacleDatas, errors,
                  Unique<OM, int>(
                      obstacleIds, [](const OM& m) { return m.id; }, CheckObstacle));
    using ZW = ZombieWaveData;
    // Rows are keyed by level, not by wave range, so two rows may cover the same waves as long as
    // their levels differ.
    ReadTable<ZW>(
        root, "zombieWaveData", d->zombieWaveData, errors,
        Unique<ZW, int>(
            std::make_shared<std::set<int>>(), [](const ZW& w) { return w.level; }, CheckWave));
    ReadTable<SkillData>(root, "skillDatas", d->skillDatas, errors,
                         Unique<SkillData, int>(std::make_shared<std::set<int>>(),
                                                [](const SkillData& k) { return k.id; }));
    using BM = Building::ModelData;
    auto buildingIds = std::make_shared<std::set<int>>();
    ReadTable<BM>(root, "buildingDatas", d->buildingDatas, errors,
                  Unique<BM, int>(
                      buildingIds, [](const BM& m) { return m.id; },
                      [](const BM& m) -> std::string {
                          // The registry looks a building up by id as a kind.
                          if (m.id != static_cast<int>(m.type)) return "id differs from type";
                          // CheckScavengerIds reserves the same ids 1 to 7; the two ranges must
                          // change together.
                          if (m.id < 1 || m.id > 7) return "unknown building type";
                          return {};
                      }));
    // Each call makes its own level set, so level 1 can appear once in every building's table.
    auto levels = [&](const char* key, std::vector<Building::LevelData>& rows, bool producing) {
        ReadTable<Building::LevelData>(root, key, rows, errors,
                                       CheckLevel(producing, std::make_shared<std::set<int>>()));
    };
    // The flag asks for a product time and amount above 0. The HQ and the factory go without that
    // rule; the other four tables must meet it.
    levels("levelDataHQ", d->levelDataHQ, false);
    levels("levelDataFARM", d->levelDataFARM, true);
    levels("levelDataMINE", d->levelDataMINE, true);
    levels("levelDataSAWMILL", d->levelDataSAWMILL, true);
    levels("levelDataHOSPITAL", d->levelDataHOSPITAL, true);
    levels("levelDataFACTORY", d->levelDataFACTORY, false);
    // Kept in a named variable because it is read again after the table, to find the levels that
    // have no row.
    auto storeLevels = std::make_shared<std::set<int>>();
    ReadTable<Building::StorageLevelData>(
        root, "levelDataWAREHOUSE", d->levelDataWAREHOUSE, errors,
        [storeLevels](const Building::StorageLevelData& l) -> std::string {
            // Unlike the other building tables, this one starts at level 0.
            if (l.level < 0) return "level must be 0 or more";
            if (std::string why =
                    FirstNegative<int>({{"storage_wood", l.storage_wood},
                                        {"storage_iron", l.storage_iron},
                                        {"storage_food", l.storage_food},
                                        {"storage_mechanic", l.storage_mechanic},
                                        {"storage_hp_kit", l.storage_hp_kit},
                                        {"storage_mechanic_kit", l.storage_mechanic_kit},
                                        {"storage_hp_pack", l.storage_hp_pack},
                                        {"storage_repair_pack", l.storage_repair_pack}});
                !why.empty())
                return why;
            if (std::string why = CheckCosts(l); !why.empty()) return why;
            // Only accepted rows are recorded. A faulty row for level 4 is therefore reported
            // twice: once as skipped and once as a missing level, unless another row supplies it.
            if (!storeLevels->insert(l.level).second) return "duplicate level";
            return {};
        });
    // The warehouse caps are read for every level from 0 (nothing built) to the top.
    for (int lv = 0; lv <= 16; ++lv)
        if (!storeLevels->count(lv))
            errors.push_back("levelDataWAREHOUSE: no row for level " + std::to_string(lv));
    // Tables keyed by id keep the first row of an id (each table its own ids).
    using QM = Quest::ModelData;
    ReadTable<QM>(
        root, "quest", d->quest, errors,
        Unique<QM, int>(
            std::make_shared<std::set<int>>(), [](const QM& q) { return q.id; }, CheckQuest));
    ReadTable<QM>(
        root, "daily_quest", d->daily_quest, errors,
        Unique<QM, int>(
            std::make_shared<std::set<int>>(), [](const QM& q) { return q.id; }, CheckQuest));
    // No uniqueness test here: the lines of one conversation share their id, and Unique would keep
    // only the first.
    ReadTable(root, "dialogue", d->dialogue, errors);
    using SI = ShopItem::Data;
    // Each shop table has its own id set, so the three may use the same ids.
    auto shop = [&](const char* key, std::vector<SI>& rows) {
        ReadTable<SI>(
            root, key, rows, errors,
            Unique<SI, int>(
                std::make_shared<std::set<int>>(), [](const SI& r) { return r.id; }, CheckShop));
    };
    shop("shopItemDatas", d->shopItemDatas);
    shop("shopResourceItemDatas", d->shopResourceItemDatas);
    shop("shopRepairItemDatas", d->shopRepairItemDatas);
    using EP = ExplorePointItem::ExplorePointData;
    auto pointIds = std::make_shared<std::set<int>>();
    ReadTable<EP>(root, "explorePointData", d->explorePointData, errors,
                  Unique<EP, int>(
                      pointIds, [](const EP& p) { return p.exploreId; }, CheckPoint));
    // A drop row is known by its point, kind and item: a second one would double the chance.
    using DI = ExplorePointItem::DropItem;
    using DropKey = std::tuple<int, int, std::string>;
    ReadTable<DI>(root, "exploreDrop", d->exploreDrop, errors,
                  Unique<DI, DropKey>(
                      std::make_shared<std::set<DropKey>>(),
                      [](const DI& r) {
                          // The same item at two points makes two different keys, and both rows
                          // stay; only a match in all three parts is a duplicate.
                          return DropKey{r.exploreId, static_cast<int>(r.type), r.itemId};
                      },
                      CheckDrop));
    using AR = ArenaRankRewardData;
    ReadTable<AR>(
        root, "arenaRankData", d->arenaRankData, errors,
        Unique<AR, int>(
            std::make_shared<std::set<int>>(), [](const AR& r) { return r.id; }, CheckRank));

    // Tables the game cannot run without; the others may be empty.
    for (const auto& [key, rows] : std::initializer_list<std::pair<const char*, size_t>>{
             {"characterDatas", d->characterDatas.size()},
             {"zombieDatas", d->zombieDatas.size()},
             {"obstacleDatas", d->obstacleDatas.size()},
             {"zombieWaveData", d->zombieWaveData.size()},
             {"buildingDatas", d->buildingDatas.size()},
             {"levelDataHQ", d->levelDataHQ.size()},
             {"levelDataFARM", d->levelDataFARM.size()},
             {"levelDataMINE", d->levelDataMINE.size()},
             {"levelDataSAWMILL", d->levelDataSAWMILL.size()},
             {"levelDataHOSPITAL", d->levelDataHOSPITAL.size()},
             {"levelDataFACTORY", d->levelDataFACTORY.size()},
             {"shopItemDatas", d->shopItemDatas.size()},
             {"shopResourceItemDatas", d->shopResourceItemDatas.size()},
             {"shopRepairItemDatas", d->shopRepairItemDatas.size()},
             {"explorePointData", d->explorePointData.size()}})
        if (auto it = root.find(key); rows == 0 && it != root.end() && it->is_array())
            errors.push_back(std::string(key) + ": no usable rows");

    // Rows are grouped in table order and the index field does not sort them. Rows of one id need
    // not stand together in the table.
    for (const auto& row : d->dialogue) d->dialogueDatas[row.id].push_back(row);
    // Drops join their point in table order; a drop of no known point is dropped.
    std::map<int, std::vector<const ExplorePointItem::DropItem*>> dropsByPoint;
    // The map holds pointers into exploreDrop, so that vector must not grow or be reordered until
    // the copying below is done.
    for (const auto& drop : d->exploreDrop) dropsByPoint[drop.exploreId].push_back(&drop);
    // Each point gets its own copies, and exploreDrop keeps the full list.
    for (auto& point : d->explorePointData)
        if (auto it = dropsByPoint.find(point.exploreId); it != dropsByPoint.end())
            for (const auto* drop : it->second) point.dropItems.push_back(*drop);

    // A wave row naming a kind without a zombie model could not spawn it, and the wave, whose
    // count includes it, could never be won.
    {
        std::set<std::string> paths;
        for (const auto& m : d->zombieDatas) paths.insert(m.path);
        std::vector<ZombieWaveData> kept;
        // Runs before the coverage test below, so a wave row removed here can also show up there
        // as a gap.
        for (const ZombieWaveData& w : d->zombieWaveData) {
            std::string missing;
            for (const auto& [path, count] : WaveKindCounts(w))
                if (count > 0 && !paths.count(path)) {
                    // A kind with a count of 0 needs no model. One missing model is enough to drop
                    // the row, so only the first is named.
                    missing = path;
                    break;
                }
            if (missing.empty())
                kept.push_back(w);
            else
                errors.push_back("zombieWaveData level " + std::to_string(w.level) +
                                 ": no zombie model '" + missing + "'");
        }
        // The "no usable rows" test has already run, so a list emptied here adds no such line.
        // Load tests the size again and refuses the data in that case.
        d->zombieWaveData = std::move(kept);
    }

    // Every wave from 1 up to the last range must have a row (64 bits: a range may end at the
    // int's top).
    int64_t covered = 0;
    // The set sorts the ranges by start, which the walk below relies on, and folds equal ranges
    // into one.
    std::set<std::pair<int, int>> ranges;
    for (const auto& w : d->zombieWaveData) ranges.insert({w.startDay, w.finishDay});
    for (const auto& [start, finish] : ranges) {
        if (start > covered + 1)
            errors.push_back("zombieWaveData: no row for waves " + std::to_string(covered + 1) +
                             " to " + std::to_string(start - 1));
        // The larger end is kept because a range may lie inside an earlier one. With 1-5, 3-4 and
        // 8-10, covered goes to 5, stays at 5, and then 8 is above 6, so waves 6 to 7 are reported
        // before it moves to 10.
        covered = std::max<int64_t>(covered, finish);
    }
    return d;
}

// Gives the finished table set, or null when the game cannot run on what was read. Callers must
// handle null; the reason is already in the log by then.
std::shared_ptr<GameData> GameData::Load() {
    const nlohmann::json* root = engine::Resources::LoadJson("Data/Data");
    if (!root) {
        engine::Debug::LogError("GameData: the design data \"Data/Data\" is missing or malformed");
        return nullptr;
    }
    std::vector<std::string> errors;
    auto data = FromJson(*root, errors);
    // Logged before the null test, so that the message about a root that is not an object still
    // gets out.
    for (const auto& e : errors) engine::Debug::LogError("GameData: " + e);
    if (!data) return nullptr;
    // An empty file, "{}" or a table cut away: no town, no battle, so no tables at all.
    for (const auto& [key, rows] : std::initializer_list<std::pair<const char*, size_t>>{
             {"characterDatas", data->characterDatas.size()},
             {"zombieDatas", data->zombieDatas.size()},
             {"zombieWaveData", data->zombieWaveData.size()},
             {"buildingDatas", data->buildingDatas.size()},
             {"levelDataHQ", data->levelDataHQ.size()}})
        if (rows == 0) {
            engine::Debug::LogError(
                std::string("GameData: the design data \"Data/Data\" has no \"") + key +
                "\" rows; the game cannot run without them");
            // This list is shorter than the one in FromJson. An empty shop table is only logged
            // and the game still loads, while any of these five being empty gives up the whole
            // set. Only the first empty one is named.
            return nullptr;
        }
    return data;
}

const std::vector<DialogueData>* GameData::GetDialogueData(int id) const {
    // Looked up with find, since indexing would insert an empty dialogue for an unknown id. The
    // pointer leads into this object's own map, so it must not outlive the GameData.
    auto it = dialogueDatas.find(id);
    return it == dialogueDatas.end() ? nullptr : &it->second;
}

// --- Scavenger ids ----------------------------------------------------------------------------

std::vector<std::string> GameData::CheckScavengerIds(const std::vector<int>& runIds) const {
    std::vector<std::string> errors;
    std::set<int> seen;
    // The fixed ids count as taken even when the building table lacks a row for them; ids from the
    // table are added to these.
    std::set<int> buildings = {1, 2, 3, 4, 5, 6, 7};
    for (const auto& b : buildingDatas) buildings.insert(b.id);
    for (int id : runIds) {
        // An id of 0 or below is reported with the same message, though no building has it.
        if (buildings.count(id) || id <= 0)
            errors.push_back("scavenger run " + std::to_string(id) +
                             " collides with a building id");
        // Independent of the test above, so one id can give both messages. The list 9, 9, 3 yields
        // "listed twice" for the second 9 and "collides" for 3.
        if (!seen.insert(id).second)
            errors.push_back("scavenger run " + std::to_string(id) + " is listed twice");
    }
    // An empty list means every run id can be told apart from the buildings and from the other
    // runs.
    return errors;
}

}  // namespace vosk
