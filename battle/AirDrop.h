/// The air-drop and ground-flame skill performer.
/// STAND-IN until mech lands: keeps its damage; the flight drops nothing.
#pragma once
#include "platform/core/Component.h"

namespace vosk {

class AirDrop : public engine::Component {
public:
    virtual void Fly() {}
    int damage = 0;
};

}  // namespace vosk
