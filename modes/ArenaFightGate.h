/// The arena lobby's fight gate: fight days and the reward day, the opponent window from the
/// rank grades, the day's fights and the cool-down after a fight start, and the countdowns to
/// the next reward day. Times are standard time (UTC+9): seconds, and weekdays Sunday 0 to
/// Saturday 6. The lobby holds one with its template settings.
#pragma once
#include <cstdint>
#include <vector>

#include "foundation/DateTime.h"

namespace vosk {

struct ArenaFightGate {
    /// The ranks opponents are drawn from: highRank <= r < lowRank, and how many to ask for.
    struct Window {
        int64_t highRank = 1;
        int64_t lowRank = 0;
        int count = 0;
    };

    int fightListNum = 3;
    /// Ascending rank thresholds.
    std::vector<int> rankGrades;
    /// The last fight day of the week; the day after it is the reward day.
    int endDay = 6;  // Saturday
    int fightCountPerDay = 5;
    int fightCoolTime = 600;
    int fightCoolRemoveCost = 50;
    int fightCountRechargeCost = 500;

    bool IsFightDay(int weekday) const { return weekday != (endDay + 1) % 7; }
    /// The window of a player at `rank`: empty at rank 1 (nobody above).
    Window FightWindow(int64_t rank) const;
    /// Seconds of cool-down left after the fight started at `lastFight`.
    int64_t GetFightCoolTime(int64_t now, int64_t lastFight) const;
    /// Fights left today and no cool-down.
    bool CanFight(int fightsToday, int64_t now, int64_t lastFight) const {
        return fightsToday < fightCountPerDay && GetFightCoolTime(now, lastFight) <= 0;
    }
    /// Whole seconds from `now` to 00:00 of the next reward day.
    int64_t GetRewardRemainTime(const DateTime& now) const;
    /// Whole seconds from `now` to 00:00 of the next day (the reward day's end).
    static int64_t GetRewardCompleteRemainTime(const DateTime& now);
};

}  // namespace vosk
