/// One bed row of the hospital popup: locked with the level that opens it, free with its food
/// price, or taken with the patient's picture and a countdown that settles the beds when it
/// runs out.
#pragma once
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"
#include "town/CharacterBedList.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace vosk {

class CharacterBedListItem : public ListItem<CharacterBedListData> {
public:
    void SetData(const CharacterBedListData& row) override;

    engine::Ref<engine::GameObject> lockObj;
    engine::Ref<engine::Text> unlockLevel;
    engine::Ref<engine::Image> bedImage;
    engine::SpritePtr bedDefaultSprite;
    engine::Ref<engine::Text> remainText;
    engine::Ref<engine::GameObject> foodObj;
    engine::Ref<engine::Text> foodText;

private:
    engine::Routine Countdown(int remain);
    engine::Coroutine countdown_;
};

}  // namespace vosk
