/*
 * Shortens a running job by spending boosters: a tap asks the game manager to take them, moves the
 * building's finish time earlier and redraws everything through UpdateData. That method reads the
 * clock; from there a coroutine advances checkCurrentTime by one each second, and the time left,
 * the row limits and the closing test are worked out from that counter. The last tapped duration,
 * held in currentClickTime, decides which row offers a max button. The row class at the end fills
 * in the texts and passes max taps up to the overlay.
 */
#include "town/BuildingBoosterIndicator.h"

#include <algorithm>

#include "foundation/GameClock.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "foundation/TimeText.h"
#include "game/GameManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/FBANManager.h"
#include "town/BuildingBoosterItem.h"
#include "town/BuildingManager.h"

namespace vosk {

// --- The overlay -------------------------------------------------------------------------------

void BuildingBoosterIndicator::Awake() {
    if (engine::Button* b = closeButton.get()) b->onClick.AddListener([this] { Close(); });
}

Building::Data* BuildingBoosterIndicator::Data() const {
    return BuildingManager::Instance()->GetData(buildingType);
}

// Missing data counts as 0 seconds, which makes UpdateData close the overlay. The result is
// negative once the finish time has passed, and the clamp keeps the 64-bit difference in range
// when it is narrowed to int.
int BuildingBoosterIndicator::Remain() const {
    const Building::Data* data = Data();
    if (!data || !data->currentData) return 0;
    int64_t r = data->currentData->finishTime - checkCurrentTime;
    return static_cast<int>(std::clamp<int64_t>(r, INT32_MIN, INT32_MAX));
}

void BuildingBoosterIndicator::SetData(const Building::Data& data) {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    currentClickTime = 0;
    buildingType = data.modelData.type;
    if (BuildingBoosterList* l = list.get()) {
        // The list keeps this callback, so it holds a checked reference; a tap arriving after the
        // overlay is gone does nothing.
        engine::Ref<BuildingBoosterIndicator> self(this);
        l->SetEvent([self](const BuildingBoosterListData& row) {
            if (self) self->ClickBoostingItem(row);
        });
    }
    UpdateData();
}

void BuildingBoosterIndicator::UpdateData() {
    checkCurrentTime = GameClock::CurrentTime();
    int remain = Remain();
    if (remain <= 0) {
        Close();
        return;
    }
    if (engine::Text* t = remainTimeText.get()) t->SetText(TimeText::GetTimeDayString(remain));
    // Two countdowns running at once would both advance checkCurrentTime, and time would pass
    // twice as fast.
    StopCoroutine(countdown_);
    countdown_ = StartCoroutine(Countdown());
    UpdateList();
    StopCoroutine(resize_);
    resize_ = StartCoroutine(Resize());
}

// Works on its own copy and clears each maxAmount first, so at most one row offers a max button.
// With 1000 seconds left, a tapped duration of 300 and 5 owned, 1000 / 300 gives 3, so 3 are
// offered; with 2 owned the offer is 2.
std::vector<BuildingBoosterListData> BuildingBoosterIndicator::Rows(
    std::vector<BuildingBoosterListData> rows, int clickTime, int remain) {
    for (auto& row : rows) row.maxAmount = 0;
    if (clickTime > 0) {
        for (auto& row : rows) {
            if (row.time != clickTime) continue;
            // The inner max keeps the upper bound from going below 0, since std::clamp is
            // undefined when its bounds are reversed.
            row.maxAmount = std::clamp(remain / clickTime, 0, std::max(row.amount, 0));
            break;
        }
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    return rows;
}

void BuildingBoosterIndicator::UpdateList() {
    if (BuildingBoosterList* l = list.get())
        l->UpdateList(
            Rows(GameManager::Instance()->GetBuildingBoosterList(), currentClickTime, Remain()));
}

void BuildingBoosterIndicator::ClickBoostingItem(const BuildingBoosterListData& data) {
    Building::Data* building = Data();
    if (!building || !building->currentData) return;
    // Spending comes first: when the game manager refuses, the finish time and the view stay as
    // they were.
    if (!GameManager::Instance()->UseBuildingBooster(data.time, 1)) return;
    building->currentData->finishTime -= data.time;
    currentClickTime = data.time;
    // A booster at least as long as the time left moves the finish time to now or earlier, and
    // this call then closes the overlay.
    UpdateData();
    FBANManager::Instance()->BuildingBooster(data.time, 1);
}

void BuildingBoosterIndicator::ClickBoostingItemMax(const BuildingBoosterListData& data) {
    Building::Data* building = Data();
    if (!building || !building->currentData || data.maxAmount <= 0) return;
    if (!GameManager::Instance()->UseBuildingBooster(data.time, data.maxAmount)) return;
    // Widened before multiplying so that a large count times a long duration cannot overflow int.
    // Using 3 of 300 seconds with 1000 left leaves 100.
    building->currentData->finishTime -= int64_t{data.maxAmount} * data.time;
    // Clearing the tapped duration hides the max button until the next single tap.
    currentClickTime = 0;
    UpdateData();
    FBANManager::Instance()->BuildingBooster(data.time, data.maxAmount);
}

void BuildingBoosterIndicator::Close() {
    StopCoroutine(countdown_);
    // When the object is already inactive, neither the base close nor the refresh of the town's
    // buildings runs.
    if (!gameObject()->activeSelf()) return;
    Indicator::Close();
    if (GameManager::Instance()->CurrentScene() == GameManager::Scene::TOWN)
        BuildingManager::Instance()->UpdateBuildings();
}

// The first pass only tests the finish time, since UpdateData has just set the text; later passes
// follow a one-second wait and advance the counter before redrawing.
engine::Routine BuildingBoosterIndicator::Countdown() {
    for (bool first = true;; first = false) {
        if (!first) {
            ++checkCurrentTime;
            if (engine::Text* t = remainTimeText.get())
                t->SetText(TimeText::GetTimeDayString(Remain()));
            // The max offer shrinks with the time left: with enough 300-second boosters owned it
            // falls from 3 to 2 when 900 becomes 899.
            UpdateList();
        }
        const Building::Data* data = Data();
        if (!data || !data->currentData || checkCurrentTime >= data->currentData->finishTime) {
            // Cleared first so that the StopCoroutine in Close does not act on the coroutine
            // making the call.
            countdown_ = {};
            Close();
            co_return;
        }
        co_await engine::WaitForSeconds(1);
    }
}

engine::Routine BuildingBoosterIndicator::Resize() {
    co_await engine::WaitForEndOfFrame();
    engine::RectTransform* border = borderRT.get();
    engine::RectTransform* rows = listRT.get();
    if (!border || !rows) co_return;
    // The border grows by as much as the list exceeds its default height: with defaults of 100 and
    // 160, a list of 250 gives 250 - 100 + 160 = 310.
    const float height = rows->rect().height - listDefaultHeight + borderDefaultHeight;
    border->SetSizeWithCurrentAnchors(1, height);
    size = {border->rect().width, height * 2};
}

// --- The row -------------------------------------------------------------------------------------

void BuildingBoosterItem::Awake() {
    if (engine::Button* b = button.get()) b->onClick.AddListener([this] { ClickItem(); });
    if (engine::Button* b = maxButton.get()) b->onClick.AddListener([this] { ClickMax(); });
}

void BuildingBoosterItem::SetData(const BuildingBoosterListData& d) {
    ListItem::SetData(d);
    if (engine::Text* t = timeText.get()) t->SetText(TimeText::GetTimeAmount(d.time));
    if (engine::Text* t = amountText.get()) t->SetText(TextFormat::Format("{0:n0}", d.amount));
    bool max = d.maxAmount > 0;
    if (engine::GameObject* o = maxButtonObj.get()) o->SetActive(max);
    if (max)
        if (engine::Text* t = maxAmountText.get())
            t->SetText(TextFormat::Format("{0:n0}", d.maxAmount));
}

void BuildingBoosterItem::ClickMax() {
    if (auto* overlay = GetComponentInParent<BuildingBoosterIndicator>())
        overlay->ClickBoostingItemMax(data);
}

ENGINE_COMPONENT_BASE(BuildingBoosterIndicator, "BuildingBoosterIndicator", "Indicator",
                      ENGINE_FIELD(BuildingBoosterIndicator, remainTimeText),
                      ENGINE_FIELD(BuildingBoosterIndicator, list),
                      ENGINE_FIELD(BuildingBoosterIndicator, listRT),
                      ENGINE_FIELD(BuildingBoosterIndicator, borderRT),
                      ENGINE_FIELD(BuildingBoosterIndicator, listDefaultHeight),
                      ENGINE_FIELD(BuildingBoosterIndicator, borderDefaultHeight),
                      ENGINE_FIELD(BuildingBoosterIndicator, closeButton));

// Registration happens while this constant is initialised; the list type is registered only if the
// row's registration returned true.
[[maybe_unused]] static const bool kBuildingBoosterItemRegistered =
    engine::RegisterComponent<BuildingBoosterItem>(
        "BuildingBoosterItem",
        ListItem<BuildingBoosterListData>::Fields(
            {engine::MakeField("timeText", &BuildingBoosterItem::timeText),
             engine::MakeField("amountText", &BuildingBoosterItem::amountText),
             engine::MakeField("maxAmountText", &BuildingBoosterItem::maxAmountText),
             engine::MakeField("maxButtonObj", &BuildingBoosterItem::maxButtonObj),
             engine::MakeField("button", &BuildingBoosterItem::button),
             engine::MakeField("maxButton", &BuildingBoosterItem::maxButton)})) &&
    engine::RegisterComponent<BuildingBoosterList>("BuildingBoosterList",
                                                   CustomList<BuildingBoosterListData>::Fields());

}  // namespace vosk
