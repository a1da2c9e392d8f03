/*
 * Shows the daily rewards as a list of tiles, with a chest for the full count. Open reads the days
 * and the current count from the game manager, fills the list and decides whether the chest can be
 * claimed. A tile click reaches ClickReward, which claims the daily reward; the current day's tile
 * then closes the popup or, on the last day, makes the chest ready. A chest click runs OpenChest,
 * which plays the animation, closes the popup and grants the total reward.
 */
#include "ui/PopupDailyCheck.h"

#include <string>

#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "game/GameManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/GameUIManager.h"
#include "ui/RewardItemList.h"
#include "ui/hud/Widgets.h"

namespace vosk {

namespace {

using hud::Game;

void Switch(const engine::Ref<engine::GameObject>& o, bool active) {
    if (engine::GameObject* g = o.get()) g->SetActive(active);
}

}  // namespace

// --- Day tile ----------------------------------------------------------------------------------

void DailyRewardItem::Awake() {
    if (engine::Button* b = button.get()) b->onClick.AddListener([this] { ClickItem(); });
}

void DailyRewardItem::SetData(const DailyReward& d) {
    ListItem::SetData(d);
    GameManager* gm = Game();
    const int n = gm ? gm->GetCurrentDailyCheckCount() : 0;
    // Without a game manager the reward counts as taken, so no tile can be claimed.
    const bool taken = !gm || gm->IsRewardDailyCheck();
    // With 3 days checked and today's reward not taken, day 4 is claimable, days 1 to 3 show as
    // rewarded and day 5 is at rest.
    const bool claimable = !taken && d.day == n + 1;
    if (engine::Text* t = dayText.get())
        t->SetText(TextFormat::Format(TextManager::Get("day"), {d.day}));
    Focus(claimable);
    Switch(rewardedObj, n >= d.day);
    Switch(workerActiveObj, claimable);
    Switch(workerRestObj, !claimable);

    // Each coin reward keeps a tile of its own; the others are only counted and share one box tile
    // at the end. One coin and two other rewards give a coin tile and a box with amount 2. The box
    // is added even when the count is 0.
    tiles_.clear();
    int others = 0;
    for (const RewardItem::Data& r : d.rewards) {
        if (r.type != RewardItem::Type::COIN) {
            ++others;
            continue;
        }
        RewardItem::Data coin = r;
        coin.active = !taken && d.day == n + 1;
        tiles_.push_back(coin);
    }
    RewardItem::Data box;
    box.type = RewardItem::Type::BOX;
    box.amount = others;
    tiles_.push_back(box);
    if (RewardItemList* list = rewardList.get()) list->UpdateList(tiles_);
}

void DailyRewardItem::ClickItem() {
    // Read before the event, because the handler may change the tile. A tile that was focused is
    // then marked as rewarded here, without rebuilding the list.
    const bool wasFocused = focusObj && focusObj->activeSelf();
    if (clickEvent) clickEvent(data);
    if (wasFocused) {
        Focus(false);
        Switch(rewardedObj, true);
    }
}

// --- Popup -------------------------------------------------------------------------------------

void PopupDailyCheck::Awake() {
    if (engine::Button* b = boxButton.get()) b->onClick.AddListener([this] { ClickTotalReward(); });
    if (engine::Button* b = closeButton.get()) b->onClick.AddListener([this] { Close(); });
}

// A count of 3 out of 7 fills the gauge to about 0.43 and reads "3/7". A total of 0 leaves the
// gauge empty instead of dividing by zero.
void PopupDailyCheck::ShowCount(int count) {
    if (engine::Image* g = rewardCountGaugeImage.get())
        g->SetFillAmount(totalCount > 0 ? static_cast<float>(count) / totalCount : 0.f);
    if (engine::Text* t = rewardCountText.get())
        t->SetText(std::to_string(count) + "/" + std::to_string(totalCount));
}

void PopupDailyCheck::Open(engine::Vector3 position) {
    Popup::Open(position);
    // A chest routine left from an earlier opening would otherwise close this one when its
    // animation ended.
    StopCoroutine(chest_);
    GameManager* gm = Game();
    const std::vector<DailyReward> days = gm ? gm->GetDailyRewards() : std::vector<DailyReward>{};
    if (DailyRewardList* list = rewardList.get()) {
        list->SetEvent([this](const DailyReward& d) { ClickReward(d); });
        list->UpdateList(days);
    }
    totalCount = static_cast<int>(days.size());
    currentCount = gm ? gm->GetCurrentDailyCheckCount() : 0;
    ShowCount(currentCount);

    UI2DSpriteAnimation* ani = boxAni.get();
    bool openChest = false;
    // Below the full count the chest is shut and cannot be claimed. At the full count it is either
    // ready or, if taken today, shown open.
    if (currentCount < totalCount) {
        isTotalReady = false;
    } else {
        const bool takenToday = !gm || gm->IsRewardTotalDailyCheck();
        isTotalReady = !takenToday;
        openChest = takenToday;
    }
    if (ani) {
        ani->loop = false;
        ani->Pause();
        if (openChest && !ani->frames.empty()) {
            // The chest already opened today stays open.
            ani->frameIndex = static_cast<int>(ani->frames.size()) - 1;
            if (engine::Image* img = ani->mImage.get()) img->SetSprite(ani->frames.back());
        } else {
            ani->ResetToBeginning();
        }
    }
}

void PopupDailyCheck::ClickReward(const DailyReward& d) {
    GameManager* gm = Game();
    if (!gm || gm->IsRewardDailyCheck()) return;
    // The claim comes before the day is compared and takes no day; the comparison only decides
    // what the popup does next. With 7 days and a count of 3, day 4 closes the popup; with a count
    // of 6, day 7 keeps it open for the chest.
    gm->RewardDailyCheck();
    if (d.day != currentCount + 1) return;  // another tile: the popup stays as it is
    if (d.day < totalCount) {
        Close();
        return;
    }
    // The last day: the chest is ready at once.
    isTotalReady = true;
    // currentCount still holds the value read in Open, so the day just claimed is added for
    // display.
    ShowCount(currentCount + 1);
    if (engine::Image* g = rewardCountGaugeImage.get()) g->SetFillAmount(1.f);
}

void PopupDailyCheck::ClickTotalReward() {
    if (!isTotalReady) return;
    // Cleared before the animation starts, so further clicks while it plays neither restart it nor
    // grant the reward again.
    isTotalReady = false;
    StopCoroutine(chest_);
    chest_ = StartCoroutine(OpenChest());
}

engine::Routine PopupDailyCheck::OpenChest() {
    if (UI2DSpriteAnimation* ani = boxAni.get(); ani && !ani->frames.empty()) {
        // The loop below ends when the animation stops playing, so it must not repeat. Without
        // frames the whole wait is skipped.
        ani->loop = false;
        ani->ResetToBeginning();
        ani->Play();
        for (;;) {
            co_await engine::WaitForEndOfFrame();
            // Resolved again after each wait, since the animation object may be gone by then.
            UI2DSpriteAnimation* a = boxAni.get();
            if (!a || !a->isPlaying()) break;
        }
    }
    // Close only starts the hide animation; the reward is granted right after, without waiting for
    // it to end.
    Close();
    if (GameManager* gm = Game()) gm->RewardTotalDailyCheck();
}

void PopupDailyCheck::Close() {
    // The base has this check too, but it returns only from the base Close; without this one a
    // repeated call would still update the package popup.
    if (isClosing()) return;
    Popup::Close();
    if (GameManager* gm = Game())
        if (GameUIManager* hud = gm->gameUIManager.get()) hud->UpdatePackagePopup();
}

[[maybe_unused]] static const bool kDailyRewardListRegistered =
    engine::RegisterComponent<DailyRewardList>("DailyRewardList",
                                               CustomList<DailyReward>::Fields());
[[maybe_unused]] static const bool kDailyRewardItemRegistered =
    engine::RegisterComponent<DailyRewardItem>(
        "DailyRewardItem",
        ListItem<DailyReward>::Fields(
            {ENGINE_FIELD(DailyRewardItem, rewardList), ENGINE_FIELD(DailyRewardItem, dayText),
             ENGINE_FIELD(DailyRewardItem, rewardedObj),
             ENGINE_FIELD(DailyRewardItem, workerActiveObj),
             ENGINE_FIELD(DailyRewardItem, workerRestObj), ENGINE_FIELD(DailyRewardItem, button)}));

ENGINE_COMPONENT_BASE(PopupDailyCheck, "PopupDailyCheck", "Popup",
                      ENGINE_FIELD(PopupDailyCheck, rewardCountGaugeImage),
                      ENGINE_FIELD(PopupDailyCheck, rewardCountText),
                      ENGINE_FIELD(PopupDailyCheck, rewardList),
                      ENGINE_FIELD(PopupDailyCheck, boxAni),
                      ENGINE_FIELD(PopupDailyCheck, boxButton),
                      ENGINE_FIELD(PopupDailyCheck, closeButton));

}  // namespace vosk
