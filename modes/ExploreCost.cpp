/*
 * Prices an explore in food and runs the automatic explore of a point. The price comes from the
 * point's food and the farm's current level row. AutoExplore passes that price through
 * CheckAutoExplore before it spends anything, then rolls the loot, grants it row by row and counts
 * one clear for the daily quest.
 */
#include "modes/ExploreCost.h"

#include <cfenv>
#include <cmath>

#include "game/GameManager.h"
#include "game/QuestManager.h"
#include "town/BuildingManager.h"

namespace vosk {

namespace {

// Halves go to the even neighbour (18.5 -> 18, 19.5 -> 20), whatever rounding mode is set.
int RoundHalfEven(float v) {
    // The rounding mode is state of the whole thread, so the caller's mode is put back.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const float r = std::nearbyint(v);
    std::fesetround(saved);
    return static_cast<int>(r);
}

}  // namespace

int ExploreCost::NeedFood(float food, const Building::LevelData* farmRow) {
    if (!farmRow) return RoundHalfEven(food);
    // Level 1 gives a rate of 1. Food 10 at level 3 with a product amount of 2 costs 10 x 0.9025 x
    // 2 = 18.05, so 18.
    float rate = std::pow(0.95f, static_cast<float>(farmRow->level - 1));
    float cost = food * rate * static_cast<float>(farmRow->productAmount);
    return RoundHalfEven(cost);
}

int ExploreCost::NeedFood(const ExplorePointItem::ExplorePointData& point) {
    const Building::LevelData* row = nullptr;
    // The row stays null without a manager, a farm or its level data.
    if (BuildingManager::HasInstance())
        if (Building::Data* farm = BuildingManager::Instance()->GetData(Building::Type::FARM);
            farm && farm->currentLevelData)
            row = &*farm->currentLevelData;
    return NeedFood(point.food, row);
}

ExploreCost::AutoRefusal ExploreCost::CheckAutoExplore(
    const ExplorePointItem::ExplorePointData& point, int needFood) {
    GameManager* gm = GameManager::Instance();
    // When several refusals apply, the first is reported: stars, then ticket, then food.
    if (gm->GetExploreStar(point.exploreId) < 3) return AutoRefusal::STARS;
    if (gm->GetResource(Resource::Type::AUTO_TICKET) < 1) return AutoRefusal::TICKET;
    if (gm->GetResource(Resource::Type::FOOD) < needFood) return AutoRefusal::FOOD;
    return AutoRefusal::NONE;
}

std::optional<std::vector<RewardItem::Data>> ExploreCost::AutoExplore(
    const ExplorePointItem::ExplorePointData& point, int needFood,
    const ExplorePointItem::ExplorePointData::RandomInt& random) {
    if (CheckAutoExplore(point, needFood) != AutoRefusal::NONE) return std::nullopt;
    GameManager* gm = GameManager::Instance();
    // Both were checked above, so neither charge can fail half way.
    gm->UseResource(Resource::Type::FOOD, needFood);
    gm->UseResource(Resource::Type::AUTO_TICKET, 1);
    std::vector<RewardItem::Data> loot = point.GetAutoReward(random);
    for (const RewardItem::Data& row : loot) gm->ChargeReward(row, false);
    QuestManager::Instance()->CheckDailyQuest(Quest::Type::EXPLORE_CLEAR, 0, 1);
    return loot;
}

}  // namespace vosk
