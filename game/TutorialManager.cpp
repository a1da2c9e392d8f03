#include "game/TutorialManager.h"

#include "platform/core/ComponentType.h"

namespace vosk {

void TutorialManager::StartTutorial(int) {
    isTutorial = true;
}

void TutorialManager::Next() {}

void TutorialManager::NextComplete() {}

void TutorialManager::StartWaitTime(long) {}

ENGINE_COMPONENT(TutorialManager, "TutorialManager");

}  // namespace vosk
