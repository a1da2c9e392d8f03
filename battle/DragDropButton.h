/// A kit button that is dragged: pressed with kits in stock and no cool-down running, it shows
/// the kit's icon under the finger and starts the scene's kit drag (DragDropManager), until no
/// finger touches the screen. The drag restarts the button's cool-down when a kit was used.
#pragma once
#include "battle/SkillButton.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
struct PointerEventData;
}  // namespace engine

namespace vosk {

class DragDropButton : public SkillButton {
public:
    /// The drag icon (setting); hidden while not dragging.
    engine::Ref<engine::GameObject> activeObj;
    /// The icon's offset from the finger; set from the icon's height at each press.
    engine::Vector2 activeObjOffset;
    bool startDrag = false;

    void OnPointerDown(engine::PointerEventData& e) override;
    void Update() override;
};

}  // namespace vosk
