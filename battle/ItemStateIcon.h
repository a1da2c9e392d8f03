/// A pickup status icon of the battle display (weapon, shoes, magnet).
/// STAND-IN until waves lands: shown while its state is on.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace vosk {

class ItemStateIcon : public engine::Component {
public:
    virtual void SetState(bool on) { gameObject()->SetActive(on); }
};

}  // namespace vosk
