/*
 * Carries a pickup from Init to its single end. Init resets the state, may attach a marker and
 * starts the timers, so `itemData` and the times must be set before it. Touch, tap and expiry all
 * meet in Complete, and the coroutines watch its `complete` flag. A magnet only moves the body;
 * collecting it still takes one of those three.
 */
#include "battle/ItemObject.h"

#include <algorithm>

#include "battle/BattleManager.h"
#include "foundation/BlingSprite.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "ui/IndicatorObject.h"
#include "units/CharacterItem.h"

namespace vosk {
namespace {

bool Holds(const std::vector<ItemType>& list, ItemType type) {
    return std::find(list.begin(), list.end(), type) != list.end();
}

}  // namespace

void ItemObject::Init() {
    if (BattleManager::HasInstance()) {
        BattleManager* bm = BattleManager::Instance();
        // A marker still held from an earlier Init is kept, so no second one is taken from the
        // pool.
        if (!indicator && Holds(bm->indicatorItemTypes, itemData.type)) {
            engine::Transform* parent = bm->uiParent ? &bm->uiParent->transform() : nullptr;
            if (IndicatorObject* marker = bm->indicatorPooler.Get("indicator", parent)) {
                marker->gameObject()->SetActive(true);
                marker->SetTarget(&transform(), bm->battleUICamera.get());
                indicator = marker;
            }
        }
    }
    gameObject()->SetActive(true);
    complete = false;
    appliedByUnit = false;
    magneticTarget = nullptr;
    if (bling) bling->SetEnabled(false);
    if (!autoGet && warningTime > 0) StartCoroutine(Warning());
    if (lifeTime > 0) StartCoroutine(Life());
}

engine::Routine ItemObject::Warning() {
    float t = 0;
    while (t < warningTime) {
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
    }
    // With a warning time of 7 and a life of 10 seconds, the blink covers the last 3.
    if (!complete && bling) bling->SetEnabled(true);
}

engine::Routine ItemObject::Life() {
    float t = 0;
    while (!complete && t < lifeTime) {
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
    }
    // The loop also ends when something else ended the pickup; Complete then returns at once.
    Complete(autoGet);
}

engine::Routine ItemObject::Magnet() {
    float t = 0;
    while (!complete) {
        co_await engine::NextFrame();
        engine::GameObject* magnet = magneticTarget.get();
        if (!magnet || complete) break;
        // The share grows with time and applies to the gap that is left. At speed 0.3, t is 0.3
        // after one second, so that frame closes 30% of the gap; after about 3.3 seconds the body
        // sits on the magnet.
        t += engine::Time::deltaTime() * magneticSpeed;
        const float k = std::min(t, 1.f);
        const engine::Vector3 from = transform().position();
        const engine::Vector3 to = magnet->transform().position();
        transform().SetPosition(from + (to - from) * k);
    }
}

void ItemObject::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || complete) return;
    engine::GameObject* go = other->gameObject();
    if (BattleManager::HasInstance() && go->CompareTag("MAGNETIC")) {
        if (Holds(BattleManager::Instance()->magneticItemTypes, itemData.type) && !magneticTarget) {
            magneticTarget = go;
            StartCoroutine(Magnet());
        }
        // Leaves even when this kind is not attracted, so touching a magnet never collects the
        // pickup.
        return;
    }
    if (CharacterItem* taker = go->GetComponentInParent<CharacterItem>()) {
        // GetItem may destroy this pickup, so the reference is checked before any member is
        // touched.
        engine::Ref<ItemObject> self(this);
        taker->GetItem(itemData);
        if (!self) return;
        appliedByUnit = true;
        Complete(true);
    }
}

void ItemObject::Complete(bool getItem) {
    if (complete) return;
    // Set first: the owner's action may hide the body, and nothing may end it twice.
    complete = true;
    // The battle is told first, as the action below may remove the body whose transform is passed.
    if (getItem && BattleManager::HasInstance())
        BattleManager::Instance()->GetItem(itemData, &transform());
    engine::Ref<ItemObject> self(this);
    if (completeAction) {
        // Calling a copy keeps the function alive if the action replaces `completeAction` or
        // destroys this object.
        ItemCompleteAction action = completeAction;
        action(getItem);
    }
    if (self) StopAllCoroutines();
}

void ItemObject::OnDisable() {
    ReleaseIndicator();
}

void ItemObject::ReleaseIndicator() {
    IndicatorObject* marker = indicator.get();
    // Cleared before the marker goes back, so a second call cannot put it in the pool twice.
    indicator = nullptr;
    if (!marker) return;
    marker->gameObject()->SetActive(false);
    if (BattleManager::HasInstance()) BattleManager::Instance()->indicatorPooler.Put(marker);
}

ENGINE_COMPONENT(ItemObject, "ItemObject", ENGINE_FIELD(ItemObject, itemData),
                 ENGINE_FIELD(ItemObject, warningTime), ENGINE_FIELD(ItemObject, lifeTime),
                 ENGINE_FIELD(ItemObject, bling), ENGINE_FIELD(ItemObject, autoGet),
                 ENGINE_FIELD(ItemObject, magneticSpeed));

}  // namespace vosk
