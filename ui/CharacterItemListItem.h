/// A survivor item row: the item's picture, its level as "+ N", its name with the count, and
/// the icon of the stat it raises; sell lists add the price and a cover while today's selling
/// allowance is below it. An entry of amount 0 (or none) shows the empty look. Every part but
/// the picture and the labels is optional.
#pragma once
#include <string>

#include "foundation/ListItem.h"
#include "platform/render/Sprite.h"
#include "units/Character.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace vosk {

class CharacterItemListItem : public ListItem<Character::ItemData> {
public:
    static constexpr const char* nameFormat = "character_item_{0}_{1}";

    /// A tap on the row (its button) is the row's tap.
    void Awake() override;
    void SetData(const Character::ItemData& d) override;

    /// The item kind's name in lower case ("atk", "hp", "cri"); empty for NONE.
    static std::string KindName(Character::ItemType type);

    engine::Ref<engine::GameObject> noneObj, itemObj;
    engine::Ref<engine::Image> itemImage;
    engine::Ref<engine::Text> statText, numText;
    engine::Ref<engine::Image> statImage;
    engine::SpritePtr atkSprite, hpSprite, criSprite;
    /// Sell lists only.
    engine::Ref<engine::Text> sellCostText;
    engine::Ref<engine::GameObject> disableSell;
};

}  // namespace vosk
