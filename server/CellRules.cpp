/*
 * Decides whether a deployment may be stored by recomputing the interval each stat can lie in and
 * refusing values outside it. Load turns the design table into a map of base stats, which the
 * checks read together with the limits given at construction. CheckDeployment caps the number of
 * cells and hands them to Check, which tests key, kind and level before it asks StatRange about
 * the stats. Refusals travel back as text, so an empty string means acceptance.
 */
#include "server/CellRules.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace arena {
namespace {

// Survivors placed in the arena grow every stat at this rate; a kind's own rates are allowed
// too, so a cell written by an older or newer game still passes.
constexpr float kArenaRate = 0.1f;

// Growth counts the steps above level 1, so levels 0 and 1 add nothing. Ties round to even in the
// default rounding mode: base 25 at rate 0.1 gives 2.5 per level, hence 2 at level 2 and 5 at
// level 3.
int Increase(int base, float rate, int level) {
    if (level < 2) return 0;
    const float perLevel = rate * static_cast<float>(base);
    return static_cast<int>(std::nearbyint(perLevel * static_cast<float>(level - 1)));
}

// The clamp comes before the cast because converting a double outside int's range is undefined
// behaviour. Factor 1.5 on 101 gives 151.5 and returns 151.
int Scaled(float factor, long long raw) {
    const double v = std::floor(static_cast<double>(factor) * static_cast<double>(raw));
    return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0));
}

}  // namespace

CellRules::CellRules(std::map<int, KindBase> kinds, const CellLimits& limits)
    : kinds_(std::move(kinds)), limits_(limits) {}

std::optional<CellRules> CellRules::Load(const std::string& path, const CellLimits& limits,
                                         std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the design table " + path;
        return std::nullopt;
    }
    // With exceptions switched off, malformed JSON comes back as a discarded value, which the next
    // condition tests before it looks inside `doc`.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("characterDatas") ||
        !doc["characterDatas"].is_array()) {
        error = path + " has no \"characterDatas\" table";
        return std::nullopt;
    }
    std::map<int, KindBase> kinds;
    for (const auto& row : doc["characterDatas"]) {
        // A missing id becomes a null value and fails the integer test, so such a row is skipped
        // without failing the load.
        if (!row.is_object() || !row.value("id", nlohmann::json()).is_number_integer()) continue;
        KindBase k;
        k.damage = row.value("damage", 0);
        k.hp = row.value("hp", 0);
        k.cri = row.value("cri", 0);
        k.damageRate = row.value("damageLevelRate", 0.0f);
        k.hpRate = row.value("hpLevelRate", 0.0f);
        // When two rows share an id, the later one replaces the earlier.
        kinds[row["id"].get<int>()] = k;
    }
    if (kinds.empty()) {
        error = path + ": \"characterDatas\" names no survivor kind";
        return std::nullopt;
    }
    return CellRules(std::move(kinds), limits);
}

bool CellRules::IsGridKey(const std::string& key) {
    // The size test comes first so that the indexing stays in bounds; "4_3" passes, "5_0" and
    // "0_4" do not.
    return key.size() == 3 && key[0] >= '0' && key[0] <= '4' && key[1] == '_' && key[2] >= '0' &&
           key[2] <= '3';
}

// Expects rateLow not to exceed rateHigh. Base 100, rates 0.1 and 0.2, level 5, item level 7 and
// factor 2 give low 140 and high 100 + 80 + 28 = 208, so the result is 279..417.
CellRules::Range CellRules::StatRange(int base, float rateLow, float rateHigh, int level,
                                      int itemLevel, float factor) {
    const long long low = static_cast<long long>(base) + Increase(base, rateLow, level);
    const long long bonus = static_cast<long long>(std::max(0, level - 1)) * itemLevel;
    const long long high = static_cast<long long>(base) + Increase(base, rateHigh, level) + bonus;
    // One either side for the single-precision rounding of the game's growth.
    return {Scaled(factor, low) - 1, Scaled(factor, high) + 1};
}

std::string CellRules::Check(const engine::arena::Cell& c, const std::string& mapKey) const {
    if (!IsGridKey(mapKey)) return "cell key \"" + mapKey + "\" is not on the 5 x 4 grid";
    if (c.key != mapKey) return "cell \"" + mapKey + "\" names the key \"" + c.key + "\"";
    auto kind = kinds_.find(c.id);
    if (kind == kinds_.end())
        return "cell \"" + mapKey + "\": no survivor kind " + std::to_string(c.id);
    // Level 0 is accepted and gets the same range as level 1, since growth and bonus are both zero
    // there.
    if (c.level < 0 || c.level > limits_.maxLevel)
        return "cell \"" + mapKey + "\": level " + std::to_string(c.level) + " is outside 0.." +
               std::to_string(limits_.maxLevel);
    const KindBase& k = kind->second;
    struct Stat {
        const char* name;
        int value, base;
        float rate, factor;
    } stats[] = {{"atk", c.atk, k.damage, k.damageRate, limits_.buffAtk},
                 {"hp", c.hp, k.hp, k.hpRate, limits_.buffHp},
                 {"cri", c.cri, k.cri, kArenaRate, 1.0f}};
    for (const Stat& s : stats) {
        // Sorting the two rates keeps the range upright whichever is larger: a kind rate of 0.05
        // spans 0.05 to 0.1. For "cri" both ends use the same rate, so just the item bonus and the
        // rounding margin widen it.
        const Range r =
            StatRange(s.base, std::min(s.rate, kArenaRate), std::max(s.rate, kArenaRate), c.level,
                      limits_.itemLevel, s.factor);
        // The margin can push the low end to -1 for a base of 0; raising it to 0 keeps negative
        // stats out.
        if (s.value < std::max(0, r.low) || s.value > r.high)
            return "cell \"" + mapKey + "\": " + s.name + " " + std::to_string(s.value) +
                   " is outside " + std::to_string(std::max(0, r.low)) + ".." +
                   std::to_string(r.high) + " for kind " + std::to_string(c.id) + " at level " +
                   std::to_string(c.level);
    }
    return {};
}

std::string CellRules::CheckDeployment(
    const std::map<std::string, engine::arena::Cell>& cells) const {
    if (cells.size() > kMaxCells)
        return "a deployment holds at most " + std::to_string(kMaxCells) + " cells, not " +
               std::to_string(cells.size());
    // Stops at the first refused cell in key order; an empty deployment passes.
    for (const auto& [key, cell] : cells)
        if (std::string why = Check(cell, key); !why.empty()) return why;
    return {};
}

}  // namespace arena
