/*
 * Shows the rank reward bands by handing the design-data table to the list widget whenever the
 * popup opens or is refreshed.
 */
#include "modes/PopupArenaRankReward.h"

#include "game/GameData.h"
#include "game/GameManager.h"
#include "modes/ArenaRankRewardItem.h"
#include "platform/core/ComponentType.h"
#include "platform/ui/Button.h"

namespace vosk {

void PopupArenaRankReward::Awake() {
    if (engine::Button* b = closeButton.get()) b->onClick.AddListener([this] { Close(); });
}

void PopupArenaRankReward::Open(engine::Vector3 position) {
    Popup::Open(position);
    UpdatePopup();
}

void PopupArenaRankReward::UpdatePopup() {
    ArenaRankRewardList* list = rewardList.get();
    // With no list widget or no running GameManager the rows stay as they are; HasInstance is
    // asked before Instance() is used.
    if (!list || !GameManager::HasInstance()) return;
    if (const GameData* d = GameManager::Instance()->gameData.get())
        list->UpdateList(d->arenaRankData);
}

ENGINE_COMPONENT_BASE(PopupArenaRankReward, "PopupArenaRankReward", "Popup",
                      ENGINE_FIELD(PopupArenaRankReward, rewardList),
                      ENGINE_FIELD(PopupArenaRankReward, closeButton));

}  // namespace vosk
