#include "battle/FieldItem.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"

namespace vosk {

void FieldItem::Init(engine::Vector3 initPosition) {
    transform().SetPosition(initPosition);
    gameObject()->SetActive(true);
}

ENGINE_COMPONENT(FieldItem, "FieldItem");

}  // namespace vosk
