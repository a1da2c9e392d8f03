/*
 * Turns a band's parallel columns into reward rows, index by index; the length of rewardType sets
 * the number of rows.
 */
#include "modes/ArenaRankRewardData.h"

#include <utility>

#include "game/GameManager.h"

namespace vosk {

std::vector<RewardItem::Data> ArenaRankRewardData::GetRewardData() const {
    using T = RewardItem::Type;
    static const std::pair<const char*, T> kTypes[] = {
        {"COIN", T::COIN},
        {"CHARACTER", T::CHARACTER},
        {"CHARACTER_ITEM", T::CHARACTER_ITEM},
        {"MECHANIC", T::MECHANIC},
        {"SKILL", T::SKILL},
        {"RESOURCE", T::RESOURCE},
        {"BOX", T::BOX},
        {"BUILDING_BOOSTER", T::BUILDING_BOOSTER},
    };
    // Guards columns shorter than rewardType: with two types and one amount, the second row gets
    // amount 0 instead of a read past the end.
    auto at = [](const std::vector<int>& v, size_t i) { return i < v.size() ? v[i] : 0; };
    std::vector<RewardItem::Data> rows;
    for (size_t i = 0; i < rewardType.size(); ++i) {
        RewardItem::Data row;
        for (const auto& [name, type] : kTypes)
            if (rewardType[i] == name) row.type = type;
        row.id = at(rewardId, i);
        row.amount = at(rewardAmount, i);
        row.level = at(rewardLevel, i);
        // Resource ids outside 1 to 3 keep the listed amount, and so does each resource row when
        // there is no GameManager to ask.
        if (row.type == T::RESOURCE && row.id >= 1 && row.id <= 3 && GameManager::HasInstance())
            row.amount = GameManager::Instance()->GetProductResourceAmount(
                static_cast<Resource::Type>(row.id), row.amount);
        rows.push_back(row);
    }
    return rows;
}

}  // namespace vosk
