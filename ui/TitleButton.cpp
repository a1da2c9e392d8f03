#include "ui/TitleButton.h"

#include "game/GameManager.h"
#include "platform/core/ComponentType.h"
#include "ui/GameUIManager.h"

namespace vosk {

void TitleButton::OnPointerClick(engine::PointerEventData&) {
    Click();
}

void TitleButton::Click() {
    GameManager* gm = GameManager::Instance();
    // Only the title scene's first tap counts; later taps land during the fade to the town.
    if (gm->CurrentScene() != GameManager::Scene::TITLE || !gm->gameUIManager) return;
    gm->gameUIManager->ClickTitle();
}

ENGINE_COMPONENT(TitleButton, "TitleButton");

}  // namespace vosk
