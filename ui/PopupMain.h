/// Three small popup pieces the game's flow does not open by name: the main menu popup (shop
/// and play), the title popup and the options scene marker.
#pragma once
#include "platform/core/Object.h"
#include "ui/Popup.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace vosk {

class PopupMain : public Popup {
public:
    /// True while the popup's object is switched off.
    bool disabled = true;
    engine::Ref<engine::Text> adRemainLabel, adRewardLabel;
    engine::Ref<engine::GameObject> adRewardObj;

    void OnEnable() override { disabled = false; }
    void OnDisable() override { disabled = true; }
    /// Closes and lets the camera show the town.
    void GamePlay();
    void ClickShop();
    void ClickOption() {}
    void ClickLeaderboard() {}
    void ClickAchieve() {}
    void ClickShare() {}
    void ClickAdvertise() {}
    void UpdateAdvertise() {}
};

class PopupTitle : public Popup {
public:
    void ClickStart() {}
};

/// A marker of the options' place in a scene; it does nothing.
class OptionObject : public engine::Component {};

}  // namespace vosk
