/// A cell of an arena deployment grid (the lobby's and the deploy view's): the survivor's idle
/// frames and "Lv." level, or nothing for an empty cell.
#pragma once
#include "foundation/CustomList.h"
#include "foundation/ListItem.h"
#include "units/Character.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace vosk {

class UI2DSpriteAnimation;

class ArenaPopupDeployItem : public ListItem<Character::ArenaData> {
public:
    void Awake() override;
    void SetData(const Character::ArenaData& d) override;

    engine::Ref<UI2DSpriteAnimation> characterAni;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Button> button;
};

class ArenaPopupDeployList : public CustomList<Character::ArenaData> {};

}  // namespace vosk
