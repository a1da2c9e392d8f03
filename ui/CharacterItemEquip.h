/// One of the headquarters popup's three equipped-item slots: the kind it holds (set on the
/// template; the popup reads it to know which slot was tapped) and the equipped item's picture,
/// or the empty look for level 0.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "units/Character.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace vosk {

class CharacterItemEquip : public engine::Component {
public:
    void SetData(Character::ItemType type, int level);

    Character::ItemType type = Character::ItemType::NONE;
    engine::Ref<engine::GameObject> noneObj;
    engine::Ref<engine::Image> itemImage;
};

}  // namespace vosk
