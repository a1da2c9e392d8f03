/// The quest service: story and daily quests, their progress and alerts.
#pragma once
#include "foundation/Singleton.h"

namespace vosk {

struct GameData;
struct PlayerData;

// Stand-in until the quest rules are built: tracks no quest.
class QuestManager : public Singleton<QuestManager> {
public:
    virtual void SetData(GameData& gameData, PlayerData& playerData);
    virtual void UpdateQuest();
    /// Shows the waiting quest tooltips.
    virtual void Alert();
};

}  // namespace vosk
