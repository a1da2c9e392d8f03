/// The kit drop target on a unit's body sprite.
/// STAND-IN: remembers its focus; it takes no drops (until the battle's kits are built).
#pragma once
#include "platform/core/Component.h"

namespace vosk {

class DragItemEventListener : public engine::Component {
public:
    virtual void Focus(bool focus);
    bool focused = false;
};

}  // namespace vosk
