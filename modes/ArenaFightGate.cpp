/*
 * Works out the ranks to draw opponents from and the seconds left on the lobby's timers, from the
 * settings and the arguments alone.
 */
#include "modes/ArenaFightGate.h"

#include <algorithm>

namespace vosk {

ArenaFightGate::Window ArenaFightGate::FightWindow(int64_t rank) const {
    int32_t own = static_cast<int32_t>(rank);
    size_t k = rankGrades.size();
    // k is the first grade above the player's rank, and the window opens two grades below it: with
    // grades 10, 50 and 100, rank 60 gives k 2 and ranks 10 to 59.
    for (size_t i = 0; i < rankGrades.size(); ++i)
        if (rankGrades[i] > own) {
            k = i;
            break;
        }
    Window w;
    w.highRank = k >= 2 ? rankGrades[k - 2] : 1;
    w.lowRank = own;
    w.count = static_cast<int>(
        std::max<int64_t>(0, std::min<int64_t>(fightListNum, w.lowRank - w.highRank)));
    return w;
}

int64_t ArenaFightGate::GetFightCoolTime(int64_t now, int64_t lastFight) const {
    int64_t d = now - lastFight;
    return d < fightCoolTime ? fightCoolTime - d : 0;
}

int64_t ArenaFightGate::GetRewardRemainTime(const DateTime& now) const {
    int w = now.DayOfWeek();
    int e = endDay;
    // From 1 to 7 days: with endDay 6, Saturday gives 1 and Sunday, itself the reward day, gives
    // 7.
    int ahead = e < w ? e - w + 8 : e + 1 - w;
    DateTime target = now.Date().AddDays(ahead);
    return (target.ticks - now.ticks) / DateTime::TicksPerSecond;
}

int64_t ArenaFightGate::GetRewardCompleteRemainTime(const DateTime& now) {
    DateTime target = now.Date().AddDays(1);
    return (target.ticks - now.ticks) / DateTime::TicksPerSecond;
}

}  // namespace vosk
