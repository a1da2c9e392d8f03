/*
 * Gives a map item two separate timed uses. The leader's touch starts CheckGetItem, which counts
 * the time and ends in GetItem, marking the item taken and hiding it. CheckInteracting is a wait
 * with a countdown marker, and leaves `isGet` and `onEnter` alone.
 */
#include "units/ExploreInteractiveItem.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "units/UnitScene.h"

namespace vosk {

namespace {
// The explore run names its leading unit so; map props react to it only.
constexpr const char* kLeader = "LEADER";
}  // namespace

void ExploreInteractiveItem::OnTriggerEnter2D(engine::Collider2D* other) {
    // `onEnter` is not reset here, so leaving and re-entering neither restarts the countdown nor
    // adds a second one.
    if (isGet || onEnter || !other || other->gameObject()->name() != kLeader) return;
    onEnter = true;
    StartCoroutine(CheckGetItem());
}

engine::Routine ExploreInteractiveItem::CheckGetItem() {
    float waited = 0;
    while (waited < getDuration) {
        co_await engine::WaitForEndOfFrame();
        // The wait ends on a whole frame: with a duration of 1 and frames of 0.4 seconds it ends
        // after the third, at 1.2.
        waited += engine::Time::deltaTime();
    }
    GetItem();
}

void ExploreInteractiveItem::GetItem() {
    isGet = true;
    gameObject()->SetActive(false);
}

engine::Routine ExploreInteractiveItem::CheckInteracting() {
    UnitScene* scene = UnitScene::Serving();
    engine::Ref<engine::Component> countdown =
        scene ? scene->ShowReloadMarker(&transform(), getDuration) : nullptr;
    float waited = 0;
    while (waited < getDuration) {
        co_await engine::WaitForEndOfFrame();
        waited += engine::Time::deltaTime();
    }
    // The scene is asked for again because it may have changed or gone during the wait.
    if (UnitScene* s = UnitScene::Serving(); s && countdown) s->CloseMarker(countdown.get());
    co_await engine::WaitForEndOfFrame();
}

ENGINE_COMPONENT(ExploreInteractiveItem, "ExploreInteractiveItem",
                 ENGINE_FIELD(ExploreInteractiveItem, getDuration));

}  // namespace vosk
