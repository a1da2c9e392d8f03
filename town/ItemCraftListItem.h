/// A slot of the warehouse's crafting bench: empty (an item of kind NONE), or the picture of
/// the item lying in it. A tap on the slot is the row's tap.
#pragma once
#include "foundation/ListItem.h"
#include "units/Character.h"

namespace engine {
class Image;
}  // namespace engine

namespace vosk {

class ItemCraftListItem : public ListItem<Character::ItemData> {
public:
    void Awake() override;
    void SetData(const Character::ItemData& d) override;
    bool Empty() const { return data.type == Character::ItemType::NONE || data.level <= 0; }

    engine::Ref<engine::GameObject> noneObj;
    engine::Ref<engine::Image> itemImage;
};

}  // namespace vosk
