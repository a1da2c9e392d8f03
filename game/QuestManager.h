/// The quest service: story and daily quests, their progress and alerts.
/// STAND-IN: until the quest rules are built: tracks no quest.
#pragma once
#include "foundation/Singleton.h"
#include "game/Quest.h"
#include "game/fwd.h"

namespace vosk {

class QuestManager : public Singleton<QuestManager> {
public:
    virtual void SetData(GameData& gameData, PlayerData& playerData);
    virtual void UpdateQuest();
    /// Shows the waiting quest tooltips.
    virtual void Alert();
    // Stand-ins of the progress reports: no quest is tracked yet.
    /// Story quests: `step` is the absolute progress.
    virtual void CheckQuest(Quest::Type type, int targetId, int step);
    /// Daily quests: `step` is added.
    virtual void CheckDailyQuest(Quest::Type type, int targetId, int step);
};

}  // namespace vosk
