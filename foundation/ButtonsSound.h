/// The sound of a button: on pointer down, while the object's button is interactable, the
/// default click or, when `clip` names effect sounds, one of them drawn at random.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Button;
}

namespace vosk {

class ButtonsSound : public engine::Component {
public:
    /// Effect sound names under "Sound/Effect/"; empty plays the click.
    std::vector<std::string> clip;
    /// The object's button, found on first use.
    engine::Ref<engine::Button> button;

    void OnPointerDown(engine::PointerEventData& e) override;
    void PlaySound();
};

}  // namespace vosk
