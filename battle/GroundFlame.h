/// A flame skill object that waits out its flames and does nothing else; the ground-flame skill
/// is a plane (AirDrop) and nothing in the game calls this.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace vosk {

class GroundFlame : public engine::Component {
public:
    // Settings.
    engine::Rect spawnArea;
    int flameNum = 0;
    float flameDelay = 0;

    void StartFlame();
    void GoPigs() {}

private:
    engine::Routine Flames();
};

}  // namespace vosk
