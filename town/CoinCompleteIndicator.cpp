/*
 * Runs a countdown over one building from a private copy of the clock. SetData stores the
 * building's type and the current time, then starts two coroutines: one advances the copy and
 * redraws time and price, the other runs the advert button's label. No building pointer is kept:
 * Data() looks the building up by type at each use, so a finish time changed elsewhere shows at
 * the next redraw. Paying, a rewarded advert and the end of the count go through Close, which also
 * refreshes the town's buildings, while the booster button leaves by the base class's Close.
 */
#include "town/CoinCompleteIndicator.h"

#include <algorithm>

#include "foundation/GameClock.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "foundation/TimeText.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AdvertiseManager.h"
#include "town/BuildingBoosterIndicator.h"
#include "town/BuildingManager.h"
#include "town/BuildingObject.h"
#include "ui/GameUIManager.h"
#include "ui/PopupManager.h"

namespace vosk {

void CoinCompleteIndicator::Awake() {
    if (engine::Button* b = coinButton.get())
        b->onClick.AddListener([this] { ClickCoinComplete(); });
    if (engine::Button* b = adButton.get())
        b->onClick.AddListener([this] { FastShowRewardVideo(); });
    if (engine::Button* b = boosterButton.get())
        b->onClick.AddListener([this] { ClickBoosting(); });
    if (engine::Button* b = closeButton.get()) b->onClick.AddListener([this] { Close(); });
}

Building::Data* CoinCompleteIndicator::Data() const {
    return BuildingManager::Instance()->GetData(buildingType);
}

// A cost of zero or less reads as free, so a remaining time that has run below zero cannot show a
// negative price.
std::string CoinCompleteIndicator::PriceText(int remain) {
    int price = BuildingManager::Instance()->GetCoinCompleteCost(remain);
    return price <= 0 ? TextManager::Get("free") : TextFormat::Format("{0:n0}", price);
}

// Refresh draws the time through this virtual method, so a derived overlay can change the format
// without touching the countdown.
std::string CoinCompleteIndicator::TimeText(int remain) const {
    return TimeText::GetTimeDayString(remain);
}

// Goes negative once the copied clock passes the finish time, and is 0 when the building is not
// found. The difference is clamped while still 64 bits wide, so narrowing it to int cannot wrap.
// With a finish time of 1000 and a copy at 940 it gives 60.
int CoinCompleteIndicator::Remain() const {
    const Building::Data* data = Data();
    if (!data) return 0;
    int64_t r = data->currentData->finishTime - checkCurrentTime;
    return static_cast<int>(std::clamp<int64_t>(r, INT32_MIN, INT32_MAX));
}

void CoinCompleteIndicator::Refresh() {
    int remain = Remain();
    if (engine::Text* t = remainTimeText.get()) t->SetText(TimeText(remain));
    if (engine::Text* t = coinCompleteCostText.get()) t->SetText(PriceText(remain));
}

void CoinCompleteIndicator::SetData(const Building::Data& data) {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    // Type and clock copy must be set before Refresh, because Remain reads both.
    buildingType = data.modelData.type;
    checkCurrentTime = GameClock::CurrentTime();
    Refresh();
    SetTarget(data.obj ? &data.obj->transform() : nullptr, engine::Camera::main());
    // SetData may run again while the overlay is open. Without this stop, two countdowns would
    // advance the same clock copy and it would run two seconds per second.
    StopCoroutine(countdown_);
    countdown_ = StartCoroutine(Countdown());
    // Stopped even when no new wait follows, so an old routine cannot overwrite the label set
    // below.
    StopCoroutine(advertCountdown_);
    remainAdTime = GameManager::Instance()->GetBuildingRewardRemainTime();
    if (remainAdTime <= 0) {
        if (engine::Text* t = adViewText.get()) t->SetText(TextManager::Get("view_advertise"));
    } else {
        advertCountdown_ = StartCoroutine(AdvertCountdown());
    }
}

// The first pass shows the full wait before anything is subtracted: from 3 the label reads 3, 2,
// 1, and then the offer to watch.
engine::Routine CoinCompleteIndicator::AdvertCountdown() {
    for (bool first = true;; first = false) {
        if (!first) --remainAdTime;
        if (remainAdTime <= 0) {
            if (engine::Text* t = adViewText.get()) t->SetText(TextManager::Get("view_advertise"));
            advertCountdown_ = {};
            co_return;
        }
        if (engine::Text* t = adViewText.get())
            t->SetText(TimeText::GetTimeString(remainAdTime));  // a wait, not a negative time
        co_await engine::WaitForSeconds(1);
    }
}

// The first pass neither advances nor redraws, since SetData has just done so, but it does test
// the end, so a building that is already finished closes the overlay without a wait. From 97 with
// a finish time of 100 it closes after three waits.
engine::Routine CoinCompleteIndicator::Countdown() {
    for (bool first = true;; first = false) {
        if (!first) {
            ++checkCurrentTime;
            Refresh();
        }
        const Building::Data* data = Data();
        if (!data || checkCurrentTime >= data->currentData->finishTime) {
            Close();
            co_return;
        }
        co_await engine::WaitForSeconds(1);
    }
}

// A refused payment leaves the overlay open. The popups are refreshed in both cases.
void CoinCompleteIndicator::ClickCoinComplete() {
    if (Building::Data* data = Data(); data && BuildingManager::Instance()->CoinComplete(*data))
        Close();
    PopupManager::Instance()->UpdateAllPopup();
}

void CoinCompleteIndicator::FastShowRewardVideo() {
    if (remainAdTime > 0) return;  // the label shows the cool-down
    // The callback may come after the overlay is gone, hence the checked reference. The building
    // is also looked up inside it, so no pointer is held while the advert plays.
    engine::Ref<CoinCompleteIndicator> self(this);
    AdvertiseManager::Instance()->ShowRewardVideo([self](bool rewarded) {
        if (!rewarded || !self) return;
        Building::Data* data = self->Data();
        if (!data) return;
        // The cool-down starts here, after the reward and the building are confirmed, so an advert
        // without a reward costs no waiting time.
        GameManager::Instance()->SetBuildingAdReawrdTime();
        BuildingManager::Instance()->FastProcessing(*data);
        self->Close();
    });
}

void CoinCompleteIndicator::ClickBoosting() {
    Building::Data* data = Data();
    GameManager* gm = GameManager::Instance();
    if (!data || !gm->gameUIManager) return;
    if (auto* booster = dynamic_cast<BuildingBoosterIndicator*>(
            gm->gameUIManager->GetIndicator("building_booster"))) {
        // In this overlay's column, which keeps clear of the side buttons and the next names.
        booster->offset.x = offset.x;
        booster->SetTarget(data->obj ? &data->obj->transform() : nullptr, engine::Camera::main());
        booster->SetData(*data);
    }
    // The qualified call skips this class's own Close, and with it UpdateBuildings.
    Indicator::Close();
}

void CoinCompleteIndicator::Close() {
    // A second Close on a hidden overlay does nothing, so the buildings are not refreshed twice.
    if (!gameObject()->activeSelf()) return;
    Indicator::Close();
    if (GameManager::Instance()->CurrentScene() == GameManager::Scene::TOWN)
        BuildingManager::Instance()->UpdateBuildings();
}

ENGINE_COMPONENT_BASE(CoinCompleteIndicator, "CoinCompleteIndicator", "Indicator",
                      ENGINE_FIELD(CoinCompleteIndicator, remainTimeText),
                      ENGINE_FIELD(CoinCompleteIndicator, coinCompleteCostText),
                      ENGINE_FIELD(CoinCompleteIndicator, adViewText),
                      ENGINE_FIELD(CoinCompleteIndicator, coinButton),
                      ENGINE_FIELD(CoinCompleteIndicator, adButton),
                      ENGINE_FIELD(CoinCompleteIndicator, boosterButton),
                      ENGINE_FIELD(CoinCompleteIndicator, closeButton));

}  // namespace vosk
