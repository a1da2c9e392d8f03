/*
 * Turns each trigger entry into one HPObject::Damage call with the fixed `damage`; a collider
 * whose own object carries no HPObject is ignored.
 */
#include "units/DamageCharacter.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "units/HPObject.h"

namespace vosk {

void DamageCharacter::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!gameObject()->activeInHierarchy()) return;
    if (HPObject* figure = other->gameObject()->GetComponent<HPObject>()) figure->Damage(damage);
}

ENGINE_COMPONENT(DamageCharacter, "DamageCharacter", ENGINE_FIELD(DamageCharacter, damage));

}  // namespace vosk
