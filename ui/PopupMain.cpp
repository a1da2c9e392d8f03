#include "ui/PopupMain.h"

#include "battle/BattleManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "town/OpenPopup.h"

namespace vosk {

void PopupMain::GamePlay() {
    Close();
    if (BattleManager::HasInstance())
        BattleManager::Instance()->SetCameraBoundary(CameraBoundaryState::TOWN);
}

void PopupMain::ClickShop() {
    // The shop is not built yet; until then it says so.
    OpenPopupOrComingSoon("shop");
}

ENGINE_COMPONENT_BASE(PopupMain, "PopupMain", "Popup", ENGINE_FIELD(PopupMain, adRemainLabel),
                      ENGINE_FIELD(PopupMain, adRewardLabel), ENGINE_FIELD(PopupMain, adRewardObj));
ENGINE_COMPONENT_BASE(PopupTitle, "PopupTitle", "Popup");
ENGINE_COMPONENT(OptionObject, "OptionObject");

}  // namespace vosk
