#include "game/QuestManager.h"

#include "platform/core/ComponentType.h"

namespace vosk {

void QuestManager::SetData(GameData&, PlayerData&) {}

void QuestManager::UpdateQuest() {}

void QuestManager::Alert() {}

void QuestManager::CheckQuest(Quest::Type, int, int) {}

void QuestManager::CheckDailyQuest(Quest::Type, int, int) {}

ENGINE_COMPONENT(QuestManager, "QuestManager");

}  // namespace vosk
