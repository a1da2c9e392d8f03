/// A pickup lying on the field (coins, bread, explore items).
/// STAND-IN: Init shows it where it is put; it lands, collects and flies nowhere (until the
/// pickups are built).
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace vosk {

class FieldItem : public engine::Component {
public:
    virtual void Init(engine::Vector3 initPosition);
};

}  // namespace vosk
