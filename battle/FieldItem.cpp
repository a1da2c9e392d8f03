/*
 * Leads a pickup through its parts: initEffect jumps, item lies on the field, getEffect plays on
 * collection. Init starts the jump, Land wakes the body, CollectionEnd chooses the ending, and
 * Remove hides the pickup and hands it to a pool. Callbacks carry the number of their drop and a
 * checked reference, so one left from an earlier use of the pooled object does nothing. Complete
 * can cut in during the jump or the lying stage and joins the same path at CollectionEnd.
 */
#include "battle/FieldItem.h"

#include "battle/BattleManager.h"
#include "battle/EffectTween.h"
#include "battle/ItemObject.h"
#include "foundation/RandomPick.h"
#include "foundation/ShownScene.h"
#include "game/GameManager.h"
#include "modes/ExploreManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "ui/GameUIManager.h"

namespace vosk {

void FieldItem::SetData(const ItemData& data) {
    if (item) item->SetData(data);
}

void FieldItem::Init(engine::Vector3 initPosition) {
    const engine::Rect& r = spawnPosition;
    // An axis without extent has one landing value and draws nothing from the shared source.
    const float x = r.width == 0 ? r.xMin() : RandomPick::RandomRange(r.xMin(), r.xMax());
    const float y = r.height == 0 ? r.yMin() : RandomPick::RandomRange(r.yMin(), r.yMax());
    Init(initPosition, {x, y, 0});
}

void FieldItem::Init(engine::Vector3 initPosition, engine::Vector3 target) {
    // Raised first, so that callbacks still out from the previous use no longer match.
    const unsigned drop = ++drop_;
    transform().SetPosition(initPosition);
    // The pickup has to be active before the jump or the direct Land below, since Land gives up on
    // an inactive one.
    gameObject()->SetActive(true);
    if (initEffect) initEffect->gameObject()->SetActive(true);
    if (item) item->gameObject()->SetActive(false);
    if (getEffect) getEffect->gameObject()->SetActive(false);
    targetPosition = target;
    // The target is relative to the pickup, which now stands at the drop point. Unrotated and
    // unscaled at (10, 4), a target of (2, -1) puts the body at (12, 3).
    if (item) item->transform().SetLocalPosition(targetPosition);
    if (getEffect) getEffect->transform().SetLocalPosition(targetPosition);
    engine::Ref<FieldItem> self(this);
    if (!initEffect) {
        // Nothing to jump with: it lands where it lands.
        Land(drop);
        return;
    }
    initEffect->Init(engine::Vector3::zero(), targetPosition, [self, drop] {
        if (self) self->Land(drop);
    });
}

void FieldItem::Land(unsigned drop) {
    if (drop != drop_ || !gameObject()->activeInHierarchy()) return;
    // A jump cut short by Complete has landed already.
    if (initEffect && !initEffect->gameObject()->activeSelf()) return;
    if (initEffect) initEffect->gameObject()->SetActive(false);
    if (!item) return;
    item->Init();
    engine::Ref<FieldItem> self(this);
    item->SetCompleteAction([self, drop](bool success) {
        if (self) self->CollectionEnd(drop, success);
    });
}

void FieldItem::CollectionEnd(unsigned drop, bool success) {
    if (drop != drop_ || !gameObject()->activeInHierarchy()) return;
    const bool paid = item && item->appliedByUnit && item->GetData().type == ItemType::COIN;
    if (item) item->gameObject()->SetActive(false);
    // With a getEffect the removal waits for its completion, and the flight to the counter below
    // is not reached.
    if (success && getEffect) {
        // Read from the body, not from targetPosition, because Complete may have moved it to a
        // point in mid-jump. Passed as both start and end, it shifts the whole tween: a rise from
        // 0 to 1 at height -1 runs from -1 to 0.
        const engine::Vector3 at = item ? item->transform().localPosition() : targetPosition;
        getEffect->gameObject()->SetActive(true);
        engine::Ref<FieldItem> self(this);
        getEffect->Init(at, at, [self, drop] {
            if (self) self->Remove(drop);
        });
        return;
    }
    if (success && !paid && GameManager::HasInstance())
        if (GameUIManager* hud = GameManager::Instance()->gameUIManager.get())
            hud->ChargeCoin(item ? &item->transform() : &transform());
    Remove(drop);
}

void FieldItem::Remove(unsigned drop) {
    if (drop != drop_) return;
    gameObject()->SetActive(false);
    // The pool is chosen by the scene shown now. If its manager is gone, the pickup just stays
    // hidden.
    if (ShownScene::Get() == SceneId::EXPLORE) {
        if (ExploreManager::HasInstance()) ExploreManager::Instance()->PutItem(this);
    } else if (BattleManager::HasInstance()) {
        BattleManager::Instance()->PutItem(this);
    }
}

void FieldItem::Complete(bool isGet) {
    if (item && item->gameObject()->activeSelf()) {
        item->Complete(isGet);
        return;
    }
    // While getEffect plays, or after removal, neither the body nor the jump is active, so a
    // repeated call changes nothing.
    if (!initEffect || !initEffect->gameObject()->activeSelf() || !item) return;
    // Still the same drop, so the number is not raised. The landing of the cut jump would pass
    // Land's number check; the hidden initEffect is what turns it away.
    const unsigned drop = drop_;
    item->gameObject()->SetActive(true);
    const engine::Vector3 at = initEffect->transform().position();
    item->transform().SetPosition(at);
    if (getEffect) getEffect->transform().SetPosition(at);
    item->Init();
    engine::Ref<FieldItem> self(this);
    item->SetCompleteAction([self, drop](bool success) {
        if (self) self->CollectionEnd(drop, success);
    });
    // Hidden as the jump it is: its landing never comes.
    initEffect->gameObject()->SetActive(false);
    // Comes last, with the action set and the jump hidden, because the ending can send the pickup
    // back to its pool.
    item->Complete(isGet);
}

ENGINE_COMPONENT(FieldItem, "FieldItem", ENGINE_FIELD(FieldItem, initEffect),
                 ENGINE_FIELD(FieldItem, item), ENGINE_FIELD(FieldItem, getEffect),
                 ENGINE_FIELD(FieldItem, spawnPosition));

}  // namespace vosk
