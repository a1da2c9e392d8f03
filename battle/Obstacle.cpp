/*
 * Passes a health share on to the body's health object and hides the field object on death; either
 * link may be unset, and then the call does nothing.
 */
#include "battle/Obstacle.h"

#include "battle/FieldObject.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "units/HPObject.h"

namespace vosk {

void Obstacle::Init(float hpPercent) {
    if (HPObject* hp = hpObject.get()) hp->SetHP(hpPercent);
}

void Obstacle::Dead() {
    if (FieldObject* f = fieldObj.get()) f->gameObject()->SetActive(false);
}

ENGINE_COMPONENT(Obstacle, "Obstacle", ENGINE_FIELD(Obstacle, hpObject),
                 ENGINE_FIELD(Obstacle, fieldObj));
ENGINE_COMPONENT_BASE(SurfaceObstacle, "SurfaceObstacle", "Obstacle");

}  // namespace vosk
