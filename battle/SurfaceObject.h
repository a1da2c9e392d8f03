/// A ground patch that changes the pace of the units standing on it: a unit entering it moves at
/// `speed` times its pace, one leaving it at its own pace again.
#pragma once
#include "platform/core/Component.h"

namespace engine {
class Collider2D;
}

namespace vosk {

class SurfaceObject : public engine::Component {
public:
    /// Factor on the movement of the units on the patch (setting).
    float speed = 0;

    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
};

}  // namespace vosk
