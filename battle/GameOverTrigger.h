/// The defeat line: a trigger area across the battlefield at the town's side. A zombie unit
/// entering it loses the running battle; anything else, or leaving, changes nothing.
#pragma once
#include "platform/core/Component.h"

namespace vosk {

class GameOverTrigger : public engine::Component {
public:
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace vosk
