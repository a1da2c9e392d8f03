/// The survivor slot of every list that shows survivors (deploy marker, arena, building,
/// headquarters, hospital, production, explore and scavenger popups): an empty slot for no
/// survivor, a lock with its unlock level, or the survivor's idle frames, name, level and hit
/// points. Every part but `levelText`, `hpGauge` and the looks is optional; each SetData sets
/// the visibility of all of them, since rows are reused. The hospital's row extends SetData.
#pragma once
#include "foundation/ListItem.h"
#include "units/Character.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace vosk {

class UI2DSpriteAnimation;

class CharacterListItem : public ListItem<Character::Data> {
public:
    /// A tap on the row (its button) is the row's tap.
    void Awake() override;
    /// An entry of id 0 (a default Character::Data) is no survivor: the empty slot.
    void SetData(const Character::Data& d) override;

    engine::Ref<UI2DSpriteAnimation> ani;
    engine::Ref<engine::GameObject> levelFrameObj;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> nameText;
    /// Filled image: current hit points over the computed ones.
    engine::Ref<engine::Image> hpGauge;
    engine::Ref<engine::GameObject> noneObj, characterObj, lockObj;
    engine::Ref<engine::Text> lockLevelText;
    /// The portrait, where a row shows one in place of the idle frames.
    engine::Ref<engine::Image> faceImage;

private:
    void Looks(bool none, bool character, bool lock);
};

}  // namespace vosk
