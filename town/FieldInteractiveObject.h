/// Turns pointer events on a world object (a building's tap area) into a tap: the press event
/// fires on pointer-down, the click event on pointer-up unless the pointer moved more than
/// `dragDistance` screen pixels since it went down (then it dragged the camera) or left the
/// object in between. Main thread only.
///
/// A pointer-up counts only for the pointer that went down on this object, and a tap is used up
/// by its pointer-up: an up that follows no down of its own fires nothing.
#pragma once
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace vosk {

class FieldInteractiveObject : public engine::Component {
public:
    static constexpr float dragDistance = 100;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;

    /// Listeners of the click; the returned id removes one.
    int AddEvent(std::function<void()> action) { return clickEvent.AddListener(std::move(action)); }
    void RemoveEvent(int id) { clickEvent.RemoveListener(id); }

    engine::Event<> clickEvent;
    engine::Event<> pressEvent;
    /// The effect sound of a tap; empty for the standard click.
    std::string clickSoundPath;

    bool isDown = false;
    engine::Vector2 downPosition;

private:
    int downPointer_ = 0;
};

}  // namespace vosk
