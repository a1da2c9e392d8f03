/// An interactive object of an explore map (a check point, a box) that a unit works on while
/// it touches it.
/// STAND-IN: until the explore rules land, the work finishes at once and completes nothing.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace vosk {

class ExploreInteractiveItem : public engine::Component {
public:
    /// The work on the object; the unit waits for it to finish.
    virtual engine::Routine CheckInteracting() { co_return; }
    virtual void CompleteActing() {}
};

}  // namespace vosk
