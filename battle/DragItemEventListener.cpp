/*
 * Makes a unit a target for the kit drag while enabled. OnEnable gathers the parts it needs,
 * creates the missing ones and switches the box on for the drag's ray; OnPointerEnter passes a
 * fitting unit to DragDropManager as the new focus; OnDisable takes box and marker away again. The
 * collider and the marker are kept between drags, so later enables reuse them.
 */
#include "battle/DragItemEventListener.h"

#include "battle/DragDropManager.h"
#include "foundation/SpriteRendererSyncer.h"
#include "game/GameManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "units/Character.h"
#include "units/HPObject.h"

namespace vosk {

void DragItemEventListener::OnPointerEnter(engine::PointerEventData&) {
    Character* unit = character.get();
    if (!unit || !unit->alive) return;
    HPObject* hp = unit->GetHPObj();
    // Health is a fraction here: a unit at 0.4 takes the focus, one at 1 has nothing to gain and
    // is refused, so no kit can be wasted on it.
    if (!hp || hp->GetHP() >= 1) return;
    DragDropManager::Instance()->CharacterOverDragResource(unit);
}

void DragItemEventListener::OnEnable() {
    // The drag's ray looks only at certain layers, by default this one, so the object has to be
    // moved onto it to be found.
    gameObject()->SetLayer(engine::LayerMask::NameToLayer("PlayerItem"));
    // Each part is looked up only while its reference is empty, which keeps those set earlier. The
    // collider alone is added when the object has none.
    if (!character) character = GetComponentInParent<Character>();
    if (!sprite) sprite = GetComponent<engine::SpriteRenderer>();
    if (!boxCollider) boxCollider = GetComponent<engine::BoxCollider2D>();
    if (!boxCollider) boxCollider = gameObject()->AddComponent<engine::BoxCollider2D>();
    if (!focusObj && GameManager::HasInstance())
        if (const engine::GameObject* tpl = GameManager::Instance()->GetCharacterItemFocusObj()) {
            // The marker becomes a sibling of this object, under the same parent, with its offset
            // and scale reset.
            engine::Transform* parent = transform().parent();
            engine::GameObject* marker = engine::Instantiate(tpl, parent);
            if (marker) {
                marker->transform().SetLocalPosition({0, 0, 0});
                marker->transform().SetLocalScale({1, 1, 1});
                if (auto* sync = marker->GetComponent<SpriteRendererSyncer>())
                    sync->SetSyncSprite(sprite.get());
                // Takes over the current focus state, so a marker created late still matches it.
                marker->SetActive(focused_);
                focusObj = marker;
            }
        }
    if (engine::BoxCollider2D* box = boxCollider.get()) {
        // Written at each enable, so changed size or offset settings take effect with the next
        // drag.
        box->size = boxSize;
        box->offset = boxOffset;
        box->SetEnabled(true);
    }
    // Any drop target's unit dying clears the focus (keyed: one listener however often enabled).
    if (Character* unit = character.get())
        unit->deadEvent.AddListener(
            [](Character*) {
                if (DragDropManager::HasInstance())
                    DragDropManager::Instance()->CharacterOverDragResource(nullptr);
            },
            this);
}

void DragItemEventListener::OnDisable() {
    // Hides the marker without telling the manager, whose focused unit stays set; the release
    // relies on that when it switches the targets off before spending the kit.
    Focus(false);
    if (engine::BoxCollider2D* box = boxCollider.get()) box->SetEnabled(false);
}

ENGINE_COMPONENT(DragItemEventListener, DragItemTarget::kTypeName,
                 ENGINE_FIELD(DragItemEventListener, boxSize),
                 ENGINE_FIELD(DragItemEventListener, boxOffset));

}  // namespace vosk
