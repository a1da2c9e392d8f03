/*
 * Reads and writes the explore and arena progress held in the player record, and has the wallet
 * take the payment before a paid step changes anything. Explore stars are not stored: they are
 * worked out from the best clear times and the design table on request, and their total decides
 * whether the next point opens. Arena day checks compare a stored day key with today's, so no
 * timer has to run at the change of day.
 */
#include "game/ModeProgress.h"

#include <algorithm>

#include "foundation/GameClock.h"
#include "game/GameData.h"
#include "game/PlayerData.h"
#include "game/RecordKeeper.h"
#include "game/Wallet.h"
#include "services/CloudManager.h"
#include "services/FBANManager.h"

namespace vosk {

namespace {

/// Today's day key of the arena's clock (universal time plus 9 hours).
std::string StandardToday() {
    return GameClock::GetDayString(GameClock::CurrentStandardDateTime());
}

// Accepts a missing design table. The result points into that table, so it must not be kept across
// a reload.
const ExplorePointItem::ExplorePointData* Point(const GameData* d, int id) {
    if (!d) return nullptr;
    for (const auto& row : d->explorePointData)
        if (row.exploreId == id) return &row;
    return nullptr;
}

}  // namespace

ModeProgress::ModeProgress(RecordKeeper& records, Wallet& wallet)
    : records_(records), wallet_(wallet) {}

// --- Explore ------------------------------------------------------------------------------------

int ModeProgress::GetcurrentExplore() const {
    const PlayerData* p = records_.playerData().get();
    return p && p->currentExplore != 0 ? p->currentExplore : 1;
}

void ModeProgress::SetCurrentExplore(int exploreId) {
    if (PlayerData* p = records_.playerData().get()) p->currentExplore = exploreId;
}

bool ModeProgress::isClearExplore(int exploreId) const {
    if (exploreId == 0) return true;
    const PlayerData* p = records_.playerData().get();
    return p && std::find(p->clearExplores.begin(), p->clearExplores.end(), exploreId) !=
                    p->clearExplores.end();
}

int ModeProgress::GetExploreStar(int id) const {
    const PlayerData* p = records_.playerData().get();
    if (!p) return 0;
    auto time = p->clearExploreTimes.find(id);
    const auto* row = Point(records_.gameData().get(), id);
    if (time == p->clearExploreTimes.end()) return 0;
    // A point without its star windows gives the one star every clear earns.
    if (!row || row->exploreTime.size() < 2) return 1;
    int t = time->second;
    // The second window is added to the first and is not a limit by itself: with windows 60 and
    // 30, a time up to 60 earns three stars, up to 90 two, and 91 one.
    if (t <= row->exploreTime[0]) return 3;
    if (t <= row->exploreTime[0] + row->exploreTime[1]) return 2;
    return 1;
}

int ModeProgress::GetTotalExploreStar() const {
    int total = 0;
    for (int id = 1; id <= exploreMax; ++id) {
        int stars = GetExploreStar(id);
        // A gap ends the count: with points 1, 2 and 4 cleared, the stars of point 4 are left out.
        if (stars == 0) break;
        total += stars;
    }
    return total;
}

void ModeProgress::ClearExplore(int exploreId, int clearTime) {
    PlayerData* p = records_.playerData().get();
    if (!p) return;
    if (!isClearExplore(exploreId)) p->clearExplores.push_back(exploreId);
    auto stored = p->clearExploreTimes.find(exploreId);
    // Stored before the star total is taken below, because that total is computed from these
    // times; the clear just made can therefore open the next point.
    if (stored == p->clearExploreTimes.end() || clearTime < stored->second)
        p->clearExploreTimes[exploreId] = clearTime;
    const GameData* d = records_.gameData().get();
    int rows = d ? static_cast<int>(d->explorePointData.size()) : 0;
    if (exploreId >= exploreMax || exploreId >= rows) return;
    const auto* next = Point(d, exploreId + 1);
    if (next && GetTotalExploreStar() >= next->unlockStar) p->currentExplore = exploreId + 1;
}

const ExplorePointItem::ExplorePointData* ModeProgress::GetExplorePointData(int id) const {
    return Point(records_.gameData().get(), id);
}

bool ModeProgress::GoExplore(const ExplorePointItem::ExplorePointData& data, int needFood,
                             const std::vector<int>& characters, bool freeRun) {
    PlayerData* p = records_.playerData().get();
    if (!p) return false;
    // Payment comes before any change, so a refusal leaves the previous run's point and crew in
    // place. A free run skips both the wallet and the report.
    if (!freeRun && !wallet_.UseResource(Resource::Type::FOOD, needFood)) return false;
    currentExploreData_ = data;
    p->exploreCharacters = characters;
    if (!freeRun && FBANManager::HasInstance())
        FBANManager::Instance()->StartExplore(data.exploreId,
                                              characters.empty() ? 0 : characters.front(),
                                              static_cast<int>(characters.size()));
    return true;
}

std::vector<int> ModeProgress::GetExploreCharacters() const {
    const PlayerData* p = records_.playerData().get();
    return p ? p->exploreCharacters : std::vector<int>{};
}

// --- Arena --------------------------------------------------------------------------------------

int ModeProgress::GetCurrentArenaPoint() const {
    const PlayerData* p = records_.playerData().get();
    return p ? p->arenaPoint : 0;
}

// Both outcomes add their setting: with the defaults, a win and then a loss raise the points by
// 150.
void ModeProgress::ArenaResult(bool win) {
    if (PlayerData* p = records_.playerData().get())
        p->arenaPoint += win ? arenaWinPoint : arenaLosePoint;
}

int ModeProgress::GetPlayerArenaFightCount() {
    PlayerData* p = records_.playerData().get();
    if (!p) return 0;
    // The stored day is not updated here, so the count is cleared on each call while that day
    // differs from today. Whoever counts a fight has to set the day too, or the next call loses
    // it.
    if (p->arenaFightDay != StandardToday()) p->arenaFightCount = 0;
    return p->arenaFightCount;
}

int64_t ModeProgress::GetPlayerArenaFightTime() const {
    const PlayerData* p = records_.playerData().get();
    return p ? p->arenaFightTime : 0;
}

bool ModeProgress::RechargeArenaFightCount(int cost) {
    PlayerData* p = records_.playerData().get();
    // The record is checked first, so no coins are spent when there is nothing to reset.
    if (!p || !wallet_.UseCoin(cost)) return false;
    p->arenaFightCount = 0;
    p->arenaFightTime = 0;
    // A shared server holds the gate as well: it hears of the purchase.
    if (CloudManager::HasInstance()) CloudManager::Instance()->RechargeFightCount();
    return true;
}

// Leaves the day's fight count alone, unlike RechargeArenaFightCount, which resets both.
bool ModeProgress::RemoveArenaFightCoolTime(int cost) {
    PlayerData* p = records_.playerData().get();
    if (!p || !wallet_.UseCoin(cost)) return false;
    p->arenaFightTime = 0;
    if (CloudManager::HasInstance()) CloudManager::Instance()->ClearFightCoolTime();
    return true;
}

bool ModeProgress::IsRewardArena() const {
    const PlayerData* p = records_.playerData().get();
    return p && p->arenaRewardDay == StandardToday();
}

}  // namespace vosk
