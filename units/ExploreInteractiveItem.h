/// An item on an explore map that the leader takes by touching it: taken `getDuration` seconds
/// after the leader first entered, wherever the leader has gone. A unit that interacts with it
/// (CharacterInteractive) works on it for `getDuration` seconds.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace vosk {

class ExploreInteractiveItem : public engine::Component {
public:
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    engine::Routine CheckGetItem();
    void GetItem();
    /// The work on the object; the unit waits for it to finish.
    virtual engine::Routine CheckInteracting();
    virtual void CompleteActing() {}

    float getDuration = 1;
    bool isGet = false;
    bool onEnter = false;
};

}  // namespace vosk
