/// A building's scene object: its look by state, its workers, markers and production ticks.
/// STAND-IN: refreshing shows nothing (until the building object is built).
#pragma once
#include "platform/core/Component.h"
#include "town/Building.h"

namespace vosk {

class BuildingObject : public engine::Component {
public:
    /// Refreshes the look, workers and markers from the building's record.
    virtual void UpdateState();

    Building::Type type = Building::Type::NONE;
};

}  // namespace vosk
