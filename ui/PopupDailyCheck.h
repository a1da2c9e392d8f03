/// The daily check-in popup (template "daily_check"): the days of the cycle as tiles, a gauge
/// of the days taken and the chest of the completed cycle. A tap on any tile claims today's
/// reward (the next day of the cycle, whichever tile it was); the rules are the game manager's.
/// Counts are read when the popup opens; every close offers the sale packages.
#pragma once
#include <vector>

#include "foundation/CustomList.h"
#include "foundation/ListItem.h"
#include "game/Promotions.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "ui/Popup.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace vosk {

class RewardItemList;
class UI2DSpriteAnimation;

using DailyReward = Promotions::DailyReward;

class DailyRewardList : public CustomList<DailyReward> {};

class DailyRewardItem : public ListItem<DailyReward> {
public:
    void Awake() override;
    void SetData(const DailyReward& d) override;
    /// The handler first; then a tile showing its focus marker turns to taken.
    void ClickItem() override;

    engine::Ref<RewardItemList> rewardList;
    engine::Ref<engine::Text> dayText;
    engine::Ref<engine::GameObject> rewardedObj;
    engine::Ref<engine::GameObject> workerActiveObj;
    engine::Ref<engine::GameObject> workerRestObj;
    engine::Ref<engine::Button> button;

private:
    /// The tile's reward tiles: its coin entries, then one box for the rest.
    std::vector<RewardItem::Data> tiles_;
};

class PopupDailyCheck : public Popup {
public:
    void Awake() override;
    void Open(engine::Vector3 position) override;
    void ClickReward(const DailyReward& d);
    void ClickTotalReward();
    void Close() override;

    engine::Ref<engine::Image> rewardCountGaugeImage;
    engine::Ref<engine::Text> rewardCountText;
    engine::Ref<DailyRewardList> rewardList;
    engine::Ref<UI2DSpriteAnimation> boxAni;
    engine::Ref<engine::Button> boxButton;
    engine::Ref<engine::Button> closeButton;

    int currentCount = 0;
    int totalCount = 0;
    bool isTotalReady = false;

private:
    engine::Routine OpenChest();
    void ShowCount(int count);
    engine::Coroutine chest_;
};

}  // namespace vosk
