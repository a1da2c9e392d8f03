/*
 * Drives a marker above a building from values its caller hands over. SetRemain picks an icon by
 * state, stores the seconds and starts a coroutine that lowers remainTime until the done marker
 * replaces the icon. SetProducing shows a line of text instead and uses the same marker for a full
 * store. Both record the building kind, which the countdown needs at its end to recognise a
 * hospital.
 */
#include "town/BuildingIndicator.h"

#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "foundation/TimeText.h"
#include "game/GameManager.h"
#include "game/TutorialManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "town/BuildingManager.h"
#include "town/BuildingObject.h"

namespace vosk {

void BuildingIndicator::SetIcon(const engine::SpritePtr& icon) {
    // A null sprite leaves the present picture in place.
    if (engine::Image* image = stateImage.get(); image && icon) image->SetSprite(icon);
}

// `data.currentData` must not be null, as it is read without a check.
void BuildingIndicator::SetRemain(const Building::Data& data, int remain) {
    buildingType = data.modelData.type;
    switch (data.currentData->state) {
        case Building::State::PRODUCING:
            SetIcon(buildingType == Building::Type::FACTORY ? buildingSprite : producingSprite);
            break;
        case Building::State::COMPLETE:
            // Other kinds in this state keep the icon they already show.
            if (buildingType == Building::Type::HOSPITAL) SetIcon(healingSprite);
            break;
        case Building::State::BUILDING:
            // A row for the current level is taken as an upgrade; without one the plain building
            // sprite is used.
            SetIcon(data.currentLevelData ? upgradingSprite : buildingSprite);
            break;
        default:
            break;
    }
    if (TutorialManager::HasInstance() && TutorialManager::Instance()->isTutorial)
        TutorialManager::Instance()->StartWaitTime(remain);
    remainTime = remain;
    if (engine::Text* text = remainText.get()) text->SetText(TimeText::GetTimeDayString(remain));
    // An earlier countdown left running would lower remainTime too, so the display would lose two
    // seconds per second.
    StopCoroutine(countdown_);
    countdown_ = StartCoroutine(Countdown());
    ShowDone(remain <= 0);
}

void BuildingIndicator::ShowDone(bool done) {
    if (engine::Image* image = stateImage.get()) image->gameObject()->SetActive(!done);
    if (engine::GameObject* obj = completeObj.get()) obj->SetActive(done);
}

engine::Routine BuildingIndicator::Countdown() {
    while (remainTime > 0) {
        co_await engine::WaitForSeconds(1);
        --remainTime;
        if (engine::Text* text = remainText.get())
            text->SetText(TimeText::GetTimeDayString(remainTime));
    }
    // Written after the loop as well, because a start value of 0 or below skips the loop and a
    // negative time would stay on display.
    if (engine::Text* text = remainText.get()) text->SetText(TimeText::GetTimeDayString(0));
    ShowDone(true);
    // A hospital whose healing ran out settles its beds and shows what comes next.
    if (buildingType == Building::Type::HOSPITAL)
        if (Building::Data* d = BuildingManager::Instance()->GetData(buildingType);
            d && d->currentData->state == Building::State::COMPLETE && d->obj)
            d->obj->UpdateState();
}

void BuildingIndicator::SetClickEvent(std::function<void()> action) {
    engine::Button* b = button.get();
    if (!b) return;
    // Old listeners go first, so repeated calls do not stack up actions; an empty action leaves
    // the button without any.
    b->onClick.RemoveAllListeners();
    if (action) b->onClick.AddListener(std::move(action));
}

void BuildingIndicator::SetProducing(const Building::Data& data) {
    buildingType = data.modelData.type;
    SetIcon(producingSprite);
    Resource::Type product = data.modelData.productType;
    // Reaching the cap exactly counts as full: 500 held with a cap of 500 shows the warehouse text
    // and the done marker, while 499 shows the number of workers.
    bool full = GameManager::Instance()->GetResource(product) >=
                BuildingManager::Instance()->MaxResource(product);
    if (engine::Text* text = remainText.get())
        text->SetText(full ? TextManager::Get("not_enough_warehouse")
                           : TextFormat::Format(TextManager::Get("working"),
                                                data.currentData->workCharacters.size()));
    ShowDone(full);
}

ENGINE_COMPONENT_BASE(BuildingIndicator, "BuildingIndicator", "Indicator",
                      ENGINE_FIELD(BuildingIndicator, remainText),
                      ENGINE_FIELD(BuildingIndicator, stateImage),
                      ENGINE_FIELD(BuildingIndicator, completeObj),
                      ENGINE_FIELD(BuildingIndicator, buildingSprite),
                      ENGINE_FIELD(BuildingIndicator, upgradingSprite),
                      ENGINE_FIELD(BuildingIndicator, producingSprite),
                      ENGINE_FIELD(BuildingIndicator, healingSprite),
                      ENGINE_FIELD(BuildingIndicator, button));

}  // namespace vosk
