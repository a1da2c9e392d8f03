/*
 * Pays out a quest through two entries that meet in Grant. RewardQuest stops at the first resource
 * row that would overflow and leaves the payout to a popup callback, which goes on through
 * ForceRewardQuest; with no such row it grants at once. The rewarded flag is what both entries
 * test before paying.
 */
#include "game/QuestRewards.h"

#include "foundation/TextManager.h"
#include "game/BattleProgress.h"
#include "game/Mechanics.h"
#include "game/QuestManager.h"
#include "game/RecordKeeper.h"
#include "game/Wallet.h"
#include "platform/core/Log.h"
#include "ui/PopupManager.h"
#include "ui/PopupReward.h"

namespace vosk {

namespace {
// A null quest or one without current data counts as claimed, so callers can dereference both
// after this test.
bool IsClaimed(const Quest::Data* quest) {
    return !quest || !quest->currentData || quest->currentData->rewarded;
}
}  // namespace

void QuestRewards::RewardQuest(Quest::Data* quest) {
    if (IsClaimed(quest)) return;
    for (const RewardItem::Data& row : quest->rewardData) {
        if (row.type != RewardItem::Type::RESOURCE ||
            row.id == static_cast<int>(Resource::Type::BOOSTER))
            continue;
        if (!wallet_.IsOverChargeResource(static_cast<Resource::Type>(row.id), row.amount))
            continue;
        // The quest is looked up again on yes: the books may have been rebuilt meanwhile.
        int id = quest->id;
        Quest::Type type = quest->modelData.type;
        PopupManager::Instance()->Message(
            TextManager::Get("not_enough_storage"), true, [this, id, type](bool yes) {
                if (!yes) return;
                QuestManager* quests = QuestManager::Instance();
                auto find = [&](const std::vector<Quest::Data*>& list) -> Quest::Data* {
                    for (Quest::Data* q : list)
                        if (q->id == id && q->modelData.type == type) return q;
                    return nullptr;
                };
                Quest::Data* q = find(quests->GetQuestList());
                if (!q) q = find(quests->GetDailyQuestList());
                // A quest found in neither list arrives as null, and one claimed while the popup
                // was open is marked; both end there without a grant.
                ForceRewardQuest(q);
            });
        // One question covers the whole quest: no row has been granted yet, and a yes grants them
        // all.
        return;
    }
    Grant(*quest, false);
}

void QuestRewards::ForceRewardQuest(Quest::Data* quest) {
    if (IsClaimed(quest)) return;
    Grant(*quest, true);
}

void QuestRewards::Grant(Quest::Data& quest, bool refreshPopups) {
    // Marked first: a second claim arriving while the rows are granted (a popup refresh, a
    // double tap) finds the quest claimed and grants nothing.
    quest.currentData->rewarded = true;
    for (const RewardItem::Data& row : quest.rewardData) {
        if (row.type == RewardItem::Type::MECHANIC) {
            // The amount is a number of charges: 3 makes three calls, 0 makes none.
            for (int i = 0; i < row.amount; ++i) mechanics_.ChargeObstacle(row.id);
            continue;
        }
        battle_.ChargeReward(row, false);
    }
    QuestManager::Instance()->UpdateQuest();

    PopupManager* popups = PopupManager::Instance();
    if (auto* shown = dynamic_cast<PopupReward*>(popups->Open("reward")))
        shown->SetData({TextManager::Get("reward_message"), quest.rewardData});
    if (refreshPopups) popups->UpdateAllPopup();
    // Follows the changes above because, without a host, the save is written at once.
    records_.SaveGame();
}

}  // namespace vosk
