#include "game/QuestManager.h"

#include "platform/ComponentType.h"

namespace vosk {

void QuestManager::SetData(GameData&, PlayerData&) {}

void QuestManager::UpdateQuest() {}

void QuestManager::Alert() {}

ENGINE_COMPONENT(QuestManager, "QuestManager");

}  // namespace vosk
