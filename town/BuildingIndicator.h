/// The progress marker over a building that is being built, produces or heals (template
/// "building"): a state icon and the remaining time counting down each second from the value it
/// was given (it does not re-read the clock), the done marker at 0, and a button that taps the
/// building. Main thread only.
#pragma once
#include <functional>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"
#include "town/Building.h"
#include "ui/Indicator.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace vosk {

class BuildingIndicator : public Indicator {
public:
    /// Shows the state icon of the building and counts `remain` seconds down.
    void SetRemain(const Building::Data& buildingData, int remain);
    /// The button calls `action` only.
    void SetClickEvent(std::function<void()> action);
    /// The working or full-warehouse line of a producing building.
    void SetProducing(const Building::Data& buildingData);

    // Settings.
    engine::Ref<engine::Text> remainText;
    engine::Ref<engine::Image> stateImage;
    engine::Ref<engine::GameObject> completeObj;
    engine::SpritePtr buildingSprite, upgradingSprite, producingSprite, healingSprite;
    engine::Ref<engine::Button> button;

    int remainTime = 0;
    /// The kind of the building shown.
    Building::Type buildingType = Building::Type::NONE;

private:
    engine::Routine Countdown();
    void ShowDone(bool done);
    void SetIcon(const engine::SpritePtr& icon);
    engine::Coroutine countdown_;
};

}  // namespace vosk
