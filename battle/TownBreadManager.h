/// Adds up money while a battle runs; nothing shows it.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Text;
}

namespace vosk {

class TownBreadManager : public engine::Component {
public:
    int currentMoney = 0;
    /// Not written.
    engine::Ref<engine::Text> moneyCurrentLabel;

    void ChargeMoney(int money);
};

}  // namespace vosk
