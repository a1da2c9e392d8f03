/*
 * Closes the menu to hand the view to the town, or stacks the shop over it; the other types here
 * are only registered.
 */
#include "ui/PopupMain.h"

#include "battle/BattleManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "ui/PopupManager.h"

namespace vosk {

void PopupMain::GamePlay() {
    Close();
    if (BattleManager::HasInstance())
        BattleManager::Instance()->SetCameraBoundary(CameraBoundaryState::TOWN);
}

// The menu is not closed, so it becomes the top popup again after the shop.
void PopupMain::ClickShop() {
    PopupManager::Instance()->Open("shop");
}

ENGINE_COMPONENT_BASE(PopupMain, "PopupMain", "Popup", ENGINE_FIELD(PopupMain, adRemainLabel),
                      ENGINE_FIELD(PopupMain, adRewardLabel), ENGINE_FIELD(PopupMain, adRewardObj));
ENGINE_COMPONENT_BASE(PopupTitle, "PopupTitle", "Popup");
ENGINE_COMPONENT(OptionObject, "OptionObject");

}  // namespace vosk
