/// What starting an explore costs and the automatic explore of a point cleared with three stars.
#pragma once
#include <optional>
#include <vector>

#include "game/RewardItem.h"
#include "modes/ExplorePointItem.h"
#include "town/Building.h"

namespace vosk {

struct ExploreCost {
    /// Food x 0.95 ^ (farm level - 1) x the farm row's product amount, in single precision,
    /// rounded to the nearest integer with halves to the even one; the point's own food, so
    /// rounded, when there is no farm row.
    static int NeedFood(float food, const Building::LevelData* farmRow);
    /// The food the point costs with the player's farm.
    static int NeedFood(const ExplorePointItem::ExplorePointData& point);

    enum class AutoRefusal { NONE, STARS, TICKET, FOOD };
    /// Why an automatic explore of `point` for `needFood` cannot run now; NONE when it can.
    static AutoRefusal CheckAutoExplore(const ExplorePointItem::ExplorePointData& point,
                                        int needFood);
    /// The automatic explore: checked first, then the food and one ticket are spent and the
    /// rolled loot is granted. The loot, or nothing (and nothing spent) when refused.
    static std::optional<std::vector<RewardItem::Data>> AutoExplore(
        const ExplorePointItem::ExplorePointData& point, int needFood,
        const ExplorePointItem::ExplorePointData::RandomInt& random = {});
};

}  // namespace vosk
