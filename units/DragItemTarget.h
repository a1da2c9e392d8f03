/// The kit drop target on a unit's body sprite, as far as the unit drives it: the focus marker
/// drawn over the unit while a dragged kit would go to it. The battle's kit drag adds the rest
/// (its DragItemEventListener); the unit adds that by its registered name when a drag starts.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace vosk {

class DragItemTarget : public engine::Component {
public:
    engine::Ref<engine::GameObject> focusObj;

    /// Shows or hides the focus marker.
    virtual void Focus(bool focus) {
        focused_ = focus;
        if (engine::GameObject* f = focusObj.get()) f->SetActive(focus);
    }
    bool focused() const { return focused_; }

    /// The name the drop target's component is registered under.
    static constexpr const char* kTypeName = "DragItemEventListener";

protected:
    bool focused_ = false;
};

}  // namespace vosk
