/*
 * Both trigger callbacks feed one lookup, which fills character from the parent object at a
 * contact that has an HPObject.
 */
#include "units/AttackCollider.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "units/Character.h"
#include "units/HPObject.h"

namespace vosk {

void AttackCollider::Remember(engine::Collider2D* other) {
    // Once character is set, later contacts stop here; without a parent it stays unset and the
    // next contact tries again.
    if (character || !other->gameObject()->GetComponent<HPObject>()) return;
    if (engine::Transform* parent = transform().parent())
        character = parent->gameObject()->GetComponent<Character>();
}

void AttackCollider::OnTriggerEnter2D(engine::Collider2D* other) {
    Remember(other);
}
void AttackCollider::OnTriggerExit2D(engine::Collider2D* other) {
    Remember(other);
}

ENGINE_COMPONENT(AttackCollider, "AttackCollider");

}  // namespace vosk
