/*
 * Casts `hitNum` rays each frame, gathers what they hit in `hits_` and compares that with
 * `colliders`, the set kept from the previous check. New hits are filed and announced first; then
 * the entries that no ray touched are erased and announced.
 */
#include "units/CharacterRaycastHit.h"

#include <algorithm>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "units/RaycastHitCollider.h"

namespace vosk {

void CharacterRaycastHit::Update() {
    Check();
}

void CharacterRaycastHit::Check() {
    const engine::Collider2D* from = hitCollider.get();
    // Without a source collider the check ends here: `colliders` keeps its entries and no exit is
    // announced.
    if (!from) return;
    const engine::Vector3 c = from->bounds().center;
    hits_.clear();
    for (int i = 0; i < hitNum; ++i) {
        const engine::RaycastHit2D hit = engine::Physics2D::Raycast(
            {c.x, c.y}, RaycastHitCollider::RayDirection(i, hitNum), hitDistance, hitLayer);
        if (hit) hits_.push_back(hit.collider);
    }
    // The listeners may switch anything off: each collider is judged by this frame's rays.
    for (engine::Collider2D* hit : hits_) {
        const bool known = std::any_of(colliders.begin(), colliders.end(),
                                       [hit](const auto& c) { return c.get() == hit; });
        // Several rays can hit one collider; the first files it, so its repeats in `hits_` stop
        // here.
        if (known) continue;
        colliders.emplace_back(hit);
        enterEvent.Invoke(hit);
    }
    for (size_t i = 0; i < colliders.size();) {
        engine::Collider2D* known = colliders[i].get();
        if (known && std::find(hits_.begin(), hits_.end(), known) != hits_.end()) {
            ++i;
            continue;
        }
        // `i` stays, since the next entry has moved into this index.
        colliders.erase(colliders.begin() + static_cast<std::ptrdiff_t>(i));
        // A collider destroyed meanwhile has nobody left to hear about it.
        if (known) exitEvent.Invoke(known);
    }
}

ENGINE_COMPONENT(CharacterRaycastHit, "CharacterRaycastHit",
                 ENGINE_FIELD(CharacterRaycastHit, hitCollider),
                 ENGINE_FIELD(CharacterRaycastHit, hitDistance),
                 ENGINE_FIELD(CharacterRaycastHit, hitLayer),
                 ENGINE_FIELD(CharacterRaycastHit, hitNum));

}  // namespace vosk
