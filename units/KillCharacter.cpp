/*
 * Calls Dead on an entering object's HPObject; the component is looked up on the collider's own
 * object, and an object without it is ignored.
 */
#include "units/KillCharacter.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "units/HPObject.h"

namespace vosk {

void KillCharacter::OnTriggerEnter2D(engine::Collider2D* other) {
    if (HPObject* figure = other->gameObject()->GetComponent<HPObject>())
        figure->Dead(DamageType::NORMAL);
}

ENGINE_COMPONENT(KillCharacter, "KillCharacter");

}  // namespace vosk
