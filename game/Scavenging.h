/// The game manager's part for the one scavenger run that may be out: survivors sent away from
/// the town for a fixed time, who bring back coins and resources when the time is up, or come
/// back empty-handed when recalled early. The run lives in the player record (its id and start
/// time; each survivor on it has `working` set to the run's id). None of the operations saves;
/// the callers do. Main thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "game/RewardItem.h"
#include "game/ScavengerData.h"
#include "units/Character.h"

namespace vosk {

class BattleProgress;
class Construction;
class RecordKeeper;
class Wallet;
struct GameFlags;

class Scavenging {
public:
    Scavenging(const GameFlags& flags, RecordKeeper& records, Wallet& wallet,
               Construction& construction, BattleProgress& battle)
        : flags_(flags),
          records_(records),
          wallet_(wallet),
          construction_(construction),
          battle_(battle) {}

    const std::vector<ScavengerData>& GetScavengerDatas() const { return scavengerDatas; }
    /// Sends the present survivors of `characters` (empty places are skipped) on the run: each
    /// is marked working on it and leaves the battle deck. Refused (false) while a run is out:
    /// a second run would strand the first one's crew.
    bool StartScavenger(const ScavengerData& data, const std::vector<Character::Data>& characters);
    /// The running run's destination; none when no run is out.
    const ScavengerData* GetCurrentScavengerData() const;
    /// Seconds left of a run of `data` started at the record's start time; 0 without `data`.
    int GetScavengerRemain(const ScavengerData* data) const;
    int GetCurrentScavengerRemain() const { return GetScavengerRemain(GetCurrentScavengerData()); }
    /// Saved survivors working on the running run.
    int GetScavengerCharacterCount() const;
    /// Coins that would bring the crew back now with their loot; 0 without a run.
    int GetScavengerCompleteCost();
    /// One weighted amount from `min` to `max`: low bands are likelier (see RewardAmount).
    static int GetScavengerRewardCoin(int min, int max, int step);
    /// `draw(n)` gives a uniform integer in [0, n). Band b of `step` bands has the weight
    /// step - b; the amount is min + a * b + 0..a, with a = (max - min) / step. 0 when any of
    /// min, max or step is 0 (or step is negative, or max below min).
    template <class Draw>
    static int RewardAmount(int min, int max, int step, Draw&& draw) {
        if (min == 0 || max == 0 || step <= 0 || max < min) return 0;
        int a = (max - min) / step;
        int c = draw(step * (step + 1) / 2);
        int band = 0;
        for (int weight = step; band < step - 1 && c >= weight; --weight, ++band) c -= weight;
        return min + a * band + draw(a + 1);
    }
    /// Ends the run. When it is due (its time is up, or in test mode) the loot is rolled,
    /// granted (resources past the warehouse caps) and returned; otherwise nothing is granted.
    /// In every case the crew comes back to its deck cells and the run is cleared. Nothing
    /// without a run.
    std::vector<RewardItem::Data> CompleteScavenger();

    // --- Settings -------------------------------------------------------------------------------
    std::vector<ScavengerData> scavengerDatas;

private:
    /// The loot of a due run: per hour and survivor one coin draw and one resource draw.
    std::vector<RewardItem::Data> RollLoot(const ScavengerData& data, int crew);

    const GameFlags& flags_;
    RecordKeeper& records_;
    Wallet& wallet_;
    Construction& construction_;
    BattleProgress& battle_;
};

}  // namespace vosk
