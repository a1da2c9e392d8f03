/*
 * Writes `speed` into the resistance factor of a unit's mover when it enters the trigger and puts
 * 1 back when it leaves; colliders without a CharacterMove on their own object pass unaffected.
 */
#include "battle/SurfaceObject.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "units/CharacterMove.h"

namespace vosk {

void SurfaceObject::OnTriggerEnter2D(engine::Collider2D* other) {
    if (CharacterMove* move = other ? other->GetComponent<CharacterMove>() : nullptr)
        move->speedResistance = speed;
}

void SurfaceObject::OnTriggerExit2D(engine::Collider2D* other) {
    if (CharacterMove* move = other ? other->GetComponent<CharacterMove>() : nullptr)
        move->speedResistance = 1.0f;
}

ENGINE_COMPONENT(SurfaceObject, "SurfaceObject", ENGINE_FIELD(SurfaceObject, speed));

}  // namespace vosk
