/// A survivor row of the lists that pick survivors: face, name and level; a row of no survivor
/// (id 0) is an empty place.
#pragma once
#include "foundation/ListItem.h"
#include "units/Character.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace vosk {

class CharacterListItem : public ListItem<Character::Data> {
public:
    /// A tap on the row (its button) is the row's tap.
    void Awake() override;
    void SetData(const Character::Data& d) override;

    engine::Ref<engine::Image> faceImage;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> levelText;
};

}  // namespace vosk
