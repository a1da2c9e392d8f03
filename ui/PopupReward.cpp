#include "ui/PopupReward.h"

#include "platform/core/ComponentType.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/RewardItemList.h"

namespace vosk {

void PopupReward::Awake() {
    if (engine::Button* b = closeButton.get()) b->onClick.AddListener([this] { Close(); });
}

void PopupReward::SetData(const Data& data) {
    if (engine::Text* t = messageText.get()) t->SetText(data.message);
    if (RewardItemList* list = rewardList.get()) list->UpdateList(data.rewards);
    closeAction = nullptr;
}

void PopupReward::SetCompleteAction(std::function<void()> action) {
    closeAction = std::move(action);
}

void PopupReward::Close() {
    if (isClosing()) return;  // one close, one action
    Popup::Close();
    if (closingImmediately()) return;  // closing every popup at once runs no close actions
    if (closeAction) {
        // A copy: the action may open another reward popup and set that one's action.
        std::function<void()> action = closeAction;
        action();
    }
}

ENGINE_COMPONENT_BASE(PopupReward, "PopupReward", "Popup", ENGINE_FIELD(PopupReward, messageText),
                      ENGINE_FIELD(PopupReward, rewardList),
                      ENGINE_FIELD(PopupReward, closeButton));

}  // namespace vosk
