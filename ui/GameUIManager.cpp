#include "ui/GameUIManager.h"

#include "game/GameManager.h"
#include "platform/core/ComponentType.h"
#include "services/GPManager.h"

namespace vosk {

void GameUIManager::ShowTitle() {
    titleShown = true;
    if (titleObj) titleObj->SetActive(true);
}

void GameUIManager::CloseTitle() {
    titleShown = false;
    if (titleObj) titleObj->SetActive(false);
}

void GameUIManager::ClickTitle() {
    GameManager* gm = GameManager::Instance();
    if (!gm->NOCONNECT) {
        GPManager::Instance()->SignInGamePlayService();
        return;
    }
    gm->AdoptStoredRecord();
    if (gm->CurrentScene() == GameManager::Scene::TITLE) GoTitleToTown();
}

void GameUIManager::GoTitleToTown() {
    // The title's fade-out is the display's to build; until then it goes at once.
    CloseTitle();
    GameManager::Instance()->GoScene(GameManager::Scene::TOWN);
}

void GameUIManager::FadeOut(std::function<void()> completeAction) {
    if (completeAction) completeAction();
}

void GameUIManager::FadeIn(std::function<void()> completeAction) {
    if (completeAction) completeAction();
}

void GameUIManager::HideUI() {}

void GameUIManager::ShowUI(UIPosition, bool) {}

void GameUIManager::ResetCurrentIndicators() {}

void GameUIManager::UpdateState(PlayerData*) {}

void GameUIManager::UpdatePackagePopup() {}

void GameUIManager::ClickOption() {}

void GameUIManager::Log(const std::string&, engine::Color) {}
void GameUIManager::UpdateCoin(int) {}
void GameUIManager::UpdateSkillButton(PlayerData*) {}
void GameUIManager::UpdateResourceUI(PlayerData*) {}
void GameUIManager::CheckResourceBoosting() {}
void GameUIManager::UpdateWorkers() {}
void GameUIManager::UseResource(Resource::Type, int, engine::Transform*, engine::Camera*) {}
void GameUIManager::ChargeResource(Resource::Type type, int amount, engine::Transform*,
                                   engine::Camera*) {
    GameManager::Instance()->ChargeResource(type, amount);
}

ENGINE_COMPONENT(GameUIManager, "GameUIManager", ENGINE_FIELD(GameUIManager, isPauseReady),
                 ENGINE_FIELD(GameUIManager, titleObj));

}  // namespace vosk
