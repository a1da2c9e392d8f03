/// A point reward box on the lobby's gauge: its points, and whether it is locked, ready to open
/// or taken. It sits on the gauge where its points fall.
#pragma once
#include "foundation/CustomList.h"
#include "foundation/ListItem.h"
#include "modes/ArenaPointRewardData.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace vosk {

class UI2DSpriteAnimation;

class ArenaRewardBoxItem : public ListItem<ArenaPointRewardData> {
public:
    void Awake() override;
    void SetData(const ArenaPointRewardData& row) override;
    /// The row's usual click, then the reward when it is ready.
    void ClickItem() override;

    engine::Ref<engine::Text> pointText;
    engine::Ref<engine::GameObject> disableObj, lockObj;
    engine::Ref<UI2DSpriteAnimation> boxAni;
    engine::Ref<engine::Button> button;
};

class ArenaRewardBoxList : public CustomList<ArenaPointRewardData> {};

}  // namespace vosk
