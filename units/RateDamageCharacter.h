/// An area that hurts one occupant at a fixed rate: the figure that entered first, at once when
/// the area is switched on with someone inside and then every `damageRate` seconds. Occupants
/// are kept in order of entry (twice when one entered twice); an exit removes the first equal
/// entry. The list stays across hiding and showing.
#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Collider2D;
}

namespace vosk {

class HPObject;

class RateDamageCharacter : public engine::Component {
public:
    int damage = 0;
    float damageRate = 1;
    std::vector<engine::Ref<HPObject>> targets;

    void OnEnable() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

private:
    engine::Routine Run();
};

}  // namespace vosk
