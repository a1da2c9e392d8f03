/// The pickup taker of the player's unit: applies a collected pickup. A coin adds floor(amount)
/// coins and counts one coin for the run; confusion and darkness act in the explore run; other
/// kinds do nothing.
#pragma once
#include "battle/ItemData.h"
#include "platform/core/Component.h"

namespace vosk {

class CharacterItem : public engine::Component {
public:
    virtual void GetItem(const ItemData& item);
};

}  // namespace vosk
