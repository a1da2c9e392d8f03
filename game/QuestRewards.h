/// Claiming a quest: its reward rows are granted once, the quest is marked claimed, the quest
/// lists move on, the reward popup shows what came and the game is saved. A resource reward that
/// would overflow the warehouse asks first. Main thread only.
#pragma once
#include "game/Quest.h"

namespace vosk {

class BattleProgress;
class Mechanics;
class RecordKeeper;
class Wallet;

class QuestRewards {
public:
    QuestRewards(RecordKeeper& records, Wallet& wallet, Mechanics& mechanics,
                 BattleProgress& battle)
        : records_(records), wallet_(wallet), mechanics_(mechanics), battle_(battle) {}
    QuestRewards(const QuestRewards&) = delete;

    /// Nothing for a claimed quest; asks before a resource reward overflows the warehouse.
    void RewardQuest(Quest::Data* quest);
    /// The same without the warehouse question.
    void ForceRewardQuest(Quest::Data* quest);

private:
    void Grant(Quest::Data& quest, bool refreshPopups);

    RecordKeeper& records_;
    Wallet& wallet_;
    Mechanics& mechanics_;
    BattleProgress& battle_;
};

}  // namespace vosk
