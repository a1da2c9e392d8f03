/// Applies the field pickups a unit collects: coins go into the wallet and into the run's count
/// of picked-up coins (as many as were granted), confusion and darkness act on the explore run.
#pragma once
#include "platform/core/Component.h"
#include "units/ItemData.h"

namespace vosk {

class CharacterItem : public engine::Component {
public:
    /// Called by a pickup's body when it touches this unit.
    virtual void GetItem(const ItemData& data);
};

}  // namespace vosk
