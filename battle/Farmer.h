/// A farmer unit of the bread farm: rests, works for `productTime`, drops its products from the
/// battle's pickup pool at its feet, and again after a random rest, until the unit dies.
#pragma once
#include <string>
#include <vector>

#include "battle/FarmManager.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace vosk {

class Character;

class Farmer : public engine::Component {
public:
    float initWaitTime = 5;
    float waitTimeMin = 0, waitTimeMax = 0;
    float productTime = 0;
    /// Pickup templates dropped after each work, in order.
    std::vector<std::string> products;

    /// Sets the unit up at the position, working towards its side, and starts the work loop.
    void Init(const FarmManager::FarmerPosition& pos, const DeployData& data);
    Character* character();

private:
    engine::Routine Work();
    bool Alive();

    engine::Ref<Character> character_;
    engine::Coroutine work_;
};

}  // namespace vosk
