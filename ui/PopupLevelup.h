/// The level-up popup (template "levelup"): for attack, hit points and critical chance the old
/// value, the new one and what the newest level added ("{0} -> {1}({2})"); then the level-up
/// animation plays and the three stat icons show one after another. The player closes it.
#pragma once
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "ui/Popup.h"
#include "units/Character.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace vosk {

class UI2DSpriteAnimation;

class PopupLevelup : public Popup {
public:
    static constexpr const char* lineFormat = "{0} -> {1}({2})";

    /// Binds the close button.
    void Awake() override;
    /// `preData`: the stats before the level-up; `currentData`: the survivor after it, whose
    /// saved entry carries the new level bonus entry.
    void SetData(const Character::StatData& preData, const Character::Data& currentData);
    void Close() override;

    engine::Ref<UI2DSpriteAnimation> levelupAni;
    engine::Ref<engine::GameObject> atkImage, hpImage, criImage;
    engine::Ref<engine::Text> atkText, hpText, criText;
    /// Seconds of game time between the icons.
    float showStatTerm = 0.5f;
    engine::Ref<engine::Button> closeButton;

private:
    engine::Routine Levelup();
    void ShowIcons(bool atk, bool hp, bool cri);
    engine::Coroutine sequence_;
};

}  // namespace vosk
