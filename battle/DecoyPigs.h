/// The decoy pigs skill performer.
/// STAND-IN until mech lands: no pigs run; clearing them does nothing.
#pragma once
#include "platform/core/Component.h"

namespace vosk {

class DecoyPigs : public engine::Component {
public:
    virtual void Init() {}
    virtual void GoPigs() {}
};

}  // namespace vosk
