/// The game manager's part for the progress of the explore and arena modes kept in the player
/// record: the explore point chosen and cleared, the clear times and their stars; the arena
/// points, the day's fight count and cool-down mark, and the weekly rank reward day.
/// Main thread only.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "modes/ExplorePointItem.h"

namespace vosk {

class RecordKeeper;
class Wallet;

class ModeProgress {
public:
    ModeProgress(RecordKeeper& records, Wallet& wallet);

    // --- Explore ------------------------------------------------------------------------------
    /// The point chosen last (1 when none is).
    int GetcurrentExplore() const;
    void SetCurrentExplore(int exploreId);
    /// The point is cleared; point 0 counts as cleared.
    bool isClearExplore(int exploreId) const;
    /// 3, 2 or 1 by the stored clear time against the point's windows; 0 without a time.
    int GetExploreStar(int id) const;
    /// The stars of points 1, 2, ... up to `exploreMax`, stopping at the first without stars.
    int GetTotalExploreStar() const;
    /// Records a clear (the best time kept) and opens the next point when the stars reach it.
    void ClearExplore(int exploreId, int clearTime);
    /// The first design row of that point; nullptr when there is none.
    const ExplorePointItem::ExplorePointData* GetExplorePointData(int id) const;
    /// Starts a run: pays `needFood` (nothing under the developer switch, `freeRun`), keeps the
    /// point and the crew (leader first) and reports the start. False, with nothing changed,
    /// when the food cannot be paid.
    bool GoExplore(const ExplorePointItem::ExplorePointData& data, int needFood,
                   const std::vector<int>& characters, bool freeRun);
    /// The point of the run being started; nullptr before the first start.
    const ExplorePointItem::ExplorePointData* GetCurrentExplorePointData() const {
        return currentExploreData_ ? &*currentExploreData_ : nullptr;
    }
    /// The crew of the run, leader first (empty without a record).
    std::vector<int> GetExploreCharacters() const;

    // --- Arena ----------------------------------------------------------------------------------
    int GetCurrentArenaPoint() const;
    void ArenaResult(bool win);
    /// The fights started today (universal time plus 9 hours); a new day counts 0.
    int GetPlayerArenaFightCount();
    int64_t GetPlayerArenaFightTime() const;
    /// Pays `cost`; the day's count and the cool-down mark start over.
    bool RechargeArenaFightCount(int cost);
    /// Pays `cost`; the cool-down mark is removed.
    bool RemoveArenaFightCoolTime(int cost);
    /// The weekly rank reward was taken today.
    bool IsRewardArena() const;

    // --- Settings -------------------------------------------------------------------------------
    /// Explore points on the selection map.
    int exploreMax = 17;
    int arenaWinPoint = 100;
    int arenaLosePoint = 50;

private:
    RecordKeeper& records_;
    Wallet& wallet_;
    // A copy: the design tables may be reloaded while the run is being set up.
    std::optional<ExplorePointItem::ExplorePointData> currentExploreData_;
};

}  // namespace vosk
