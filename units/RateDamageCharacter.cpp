/*
 * Hurts the front entry of targets on a timer: the trigger callbacks keep the list while Run,
 * started at each enabling, reads it. Entering does not restart the wait, so with damageRate 1 a
 * figure that enters an empty area 0.3 s after a tick is first hurt 0.7 s later.
 */
#include "units/RateDamageCharacter.h"

#include <algorithm>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "units/HPObject.h"

namespace vosk {

void RateDamageCharacter::OnEnable() {
    StartCoroutine(Run());
}

engine::Routine RateDamageCharacter::Run() {
    while (gameObject()->activeInHierarchy()) {
        // A figure destroyed while inside sent its exit; a stale handle is skipped all the same.
        std::erase_if(targets, [](const engine::Ref<HPObject>& t) { return !t; });
        if (!targets.empty()) targets.front()->Damage(damage);
        co_await engine::WaitForSeconds(damageRate);
    }
}

void RateDamageCharacter::OnTriggerEnter2D(engine::Collider2D* other) {
    if (HPObject* figure = other->gameObject()->GetComponent<HPObject>())
        targets.emplace_back(figure);
}

void RateDamageCharacter::OnTriggerExit2D(engine::Collider2D* other) {
    HPObject* figure = other->gameObject()->GetComponent<HPObject>();
    if (!figure) return;
    // Only one entry goes, so a figure listed twice stays a target until its second exit.
    auto it = std::find_if(targets.begin(), targets.end(),
                           [figure](const engine::Ref<HPObject>& t) { return t.get() == figure; });
    if (it != targets.end()) targets.erase(it);
}

ENGINE_COMPONENT(RateDamageCharacter, "RateDamageCharacter",
                 ENGINE_FIELD(RateDamageCharacter, damage),
                 ENGINE_FIELD(RateDamageCharacter, damageRate));

}  // namespace vosk
