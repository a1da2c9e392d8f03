/*
 * Keeps a single scavenger run in the player record and pays out its loot. StartScavenger writes
 * the run's id and start time and marks the crew; the getters derive time left, crew size and
 * recall price from that record and the clock, so nothing counts down in memory. CompleteScavenger
 * reads them a last time, grants loot when the run is due, then releases the crew. A scavengerId
 * of 0 means no run.
 */
#include "game/Scavenging.h"

#include <algorithm>
#include <cmath>

#include "foundation/GameClock.h"
#include "foundation/RandomPick.h"
#include "game/BattleProgress.h"
#include "game/Construction.h"
#include "game/GameFlags.h"
#include "game/PlayerData.h"
#include "game/RecordKeeper.h"
#include "game/Wallet.h"
#include "town/TownManager.h"

namespace vosk {

namespace {

using RT = Resource::Type;

void ShowCrew() {
    if (TownManager::HasInstance()) TownManager::Instance()->UpdateCharacters();
}

}  // namespace

bool Scavenging::StartScavenger(const ScavengerData& data,
                                const std::vector<Character::Data>& characters) {
    PlayerData* p = records_.playerData().get();
    // Id 0 stands for "no run" in the record, so a destination with that id is refused.
    if (!p || data.id <= 0 || GetCurrentScavengerData()) return false;
    p->scavengerId = data.id;
    p->scavengerStartTime = GameClock::CurrentTime();
    for (const Character::Data& c : characters) {
        if (c.id <= 0) continue;
        auto saved = p->characterDatas.find(c.id);
        if (saved == p->characterDatas.end()) continue;
        saved->second.working = data.id;
        // The whole deck is walked, so a survivor found in several cells leaves them all. Only the
        // type is reset; deployId stays in the cell.
        for (auto& [key, cell] : p->currentDeck)
            if (cell.type == DeployType::CHARACTER && cell.deployId == c.id)
                cell.type = DeployType::NONE;
    }
    ShowCrew();
    return true;
}

const ScavengerData* Scavenging::GetCurrentScavengerData() const {
    const PlayerData* p = records_.playerData().get();
    if (!p || p->scavengerId == 0) return nullptr;
    const ScavengerData* found = nullptr;
    for (const ScavengerData& d : scavengerDatas)
        if (d.id == p->scavengerId) found = &d;
    return found;
}

int Scavenging::GetScavengerRemain(const ScavengerData* data) const {
    const PlayerData* p = records_.playerData().get();
    if (!data || !p) return 0;
    // Summed in 64 bits so that it cannot overflow int. With duration 7200, start 1000 and now
    // 4600, 3600 are left; an overdue run gives a negative number.
    int64_t r = int64_t{data->duration} + p->scavengerStartTime - GameClock::CurrentTime();
    return static_cast<int>(std::clamp<int64_t>(r, INT32_MIN, INT32_MAX));
}

int Scavenging::GetScavengerCharacterCount() const {
    const PlayerData* p = records_.playerData().get();
    if (!p || p->scavengerId == 0) return 0;
    int n = 0;
    for (const auto& [id, c] : p->characterDatas)
        if (c.working == p->scavengerId) ++n;
    return n;
}

int Scavenging::GetScavengerCompleteCost() {
    const ScavengerData* data = GetCurrentScavengerData();
    if (!data) return 0;
    int remain = std::max(GetScavengerRemain(data), 0);
    double perHour = wallet_.GetCoinResourceCost(data->defaultCoin, RT::FOOD);
    // Rounded down per survivor before the crew multiplies it: 5400 seconds left at 5 coins an
    // hour is 7.5, so 7, and a crew of 3 costs 21.
    return static_cast<int>(std::floor(remain / 3600.0 * perHour)) * GetScavengerCharacterCount();
}

int Scavenging::GetScavengerRewardCoin(int min, int max, int step) {
    // With 10, 40 and 3 the band weights are 3, 2 and 1: a draw of 4 passes the first band, leaves
    // 1 and lands in the second, for 20 to 30.
    return RewardAmount(min, max, step, [](int n) { return RandomPick::RandomRange(0, n); });
}

std::vector<RewardItem::Data> Scavenging::RollLoot(const ScavengerData& data, int crew) {
    int coins = 0;
    std::vector<RT> kinds;
    std::vector<int> totals;
    // Whole hours only: 5400 seconds pay for one.
    for (int hour = 0; hour < data.duration / 3600; ++hour) {
        for (int member = 0; member < crew; ++member) {
            coins += GetScavengerRewardCoin(data.coinMinDrop, data.coinMaxDrop, data.coinDropStep);
            RT kind = static_cast<RT>(RandomPick::RandomRange(1, 4));  // FOOD, WOOD or IRON
            auto at = std::find(kinds.begin(), kinds.end(), kind);
            if (at == kinds.end()) {
                kinds.push_back(kind);
                totals.push_back(0);
                at = kinds.end() - 1;
            }
            totals[static_cast<size_t>(at - kinds.begin())] +=
                GetScavengerRewardCoin(data.resourceMin, data.resourceMax, data.resourceStep);
        }
    }
    std::vector<RewardItem::Data> rows;
    if (coins > 0) rows.push_back({RewardItem::Type::COIN, 0, 0, coins, false});
    for (size_t i = 0; i < kinds.size(); ++i)
        rows.push_back({RewardItem::Type::RESOURCE, static_cast<int>(kinds[i]), 0,
                        wallet_.GetProductResourceAmount(kinds[i], totals[i]), false});
    return rows;
}

std::vector<RewardItem::Data> Scavenging::CompleteScavenger() {
    PlayerData* p = records_.playerData().get();
    std::vector<RewardItem::Data> rows;
    if (!p || p->scavengerId == 0) return rows;
    // The remaining time is read now: a recall answered after the run was due is a completion.
    const ScavengerData* data = GetCurrentScavengerData();
    if (data && (GetScavengerRemain(data) <= 0 || flags_.TESTMODE)) {
        // The crew has to be counted while the `working` marks still stand; the loop below clears
        // them.
        rows = RollLoot(*data, GetScavengerCharacterCount());
        for (const RewardItem::Data& row : rows) battle_.ChargeReward(row, true);
    }
    const int run = p->scavengerId;
    // Also runs for a recall and for an id that matches no destination, so no survivor stays
    // marked.
    for (auto& [id, c] : p->characterDatas) {
        if (c.working != run) continue;
        c.working = 0;
        Character::Data view;
        view.id = id;
        view.currentData = &c;
        construction_.ReturnDeployCharacter(view);
    }
    p->scavengerId = 0;
    ShowCrew();
    return rows;
}

}  // namespace vosk
