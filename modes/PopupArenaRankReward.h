/// The weekly rank reward bands (popup "arena_rank_reward"), in design-data order.
#pragma once
#include "ui/Popup.h"

namespace engine {
class Button;
}  // namespace engine

namespace vosk {

class ArenaRankRewardList;

class PopupArenaRankReward : public Popup {
public:
    void Awake() override;
    void Open(engine::Vector3 position) override;
    void UpdatePopup() override;

    engine::Ref<ArenaRankRewardList> rewardList;
    engine::Ref<engine::Button> closeButton;
};

}  // namespace vosk
