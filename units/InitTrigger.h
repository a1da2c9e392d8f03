/// The entry trigger on a waiting unit's child: a contact with a collider on one of the
/// `hitLayer` layers starts the unit's entry after `delay` seconds (the unit hides this object
/// at the first one).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Collider2D;
}

namespace vosk {

struct Character;

class InitTrigger : public engine::Component {
public:
    uint32_t hitLayer = 0;
    float delay = 0;
    engine::Ref<Character> character;

    /// `hitLayer` as layer names (templates).
    std::vector<std::string> HitLayerNames() const;
    void SetHitLayerNames(const std::vector<std::string>& names);

    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace vosk
