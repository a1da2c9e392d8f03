#include "services/GPManager.h"

#include "game/GameManager.h"
#include "platform/core/ComponentType.h"
#include "ui/GameUIManager.h"
#include "ui/PopupManager.h"

namespace vosk {

void GPManager::SignInGamePlayService() {
    PopupManager::Instance()->Loading();
    SignInComplete();
}

void GPManager::SignInComplete() {
    GameManager* gm = GameManager::Instance();
    gm->AdoptStoredRecord();
    if (gm->CurrentScene() == GameManager::Scene::TITLE && gm->gameUIManager)
        gm->gameUIManager->GoTitleToTown();
    PopupManager::Instance()->CloseLoading();
}

void GPManager::SignInNoSilent(bool) {}

void GPManager::SignOutFlow() {}

bool GPManager::IsLoginGMS() {
    return false;
}

void GPManager::ShowLeaderboards() {}

void GPManager::ShowAchievements() {}

void GPManager::ShowSaveGame() {}

void GPManager::SaveScreenshot(std::function<void()> action) {
    if (action) action();
}

void GPManager::NativeSharing() {}

ENGINE_COMPONENT(GPManager, "GPManager");

}  // namespace vosk
