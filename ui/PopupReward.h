/// The reward popup (templates "reward" and "Reward"): a message above the rewards just
/// granted. It only shows what it is given; the game manager grants. The close action runs as
/// the closing animation starts, while the popup is still on top.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/RewardItem.h"
#include "platform/core/Object.h"
#include "ui/Popup.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace vosk {

class RewardItemList;

class PopupReward : public Popup {
public:
    struct Data {
        /// Already localised.
        std::string message;
        std::vector<RewardItem::Data> rewards;
    };

    /// Binds the close button.
    void Awake() override;
    /// Replaces the message and the rows, and forgets the close action: set it after this.
    void SetData(const Data& data);
    void SetCompleteAction(std::function<void()> action);
    void Close() override;

    engine::Ref<engine::Text> messageText;
    engine::Ref<RewardItemList> rewardList;
    engine::Ref<engine::Button> closeButton;
    std::function<void()> closeAction;
};

}  // namespace vosk
