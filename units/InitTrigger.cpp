/*
 * Filters contacts by a layer bit mask and passes an accepted one to the owning unit, which does
 * the actual entry. The mask is stored as bits but read and written as layer names.
 */
#include "units/InitTrigger.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/physics/Collider2D.h"
#include "units/Character.h"

namespace vosk {

void InitTrigger::OnTriggerEnter2D(engine::Collider2D* other) {
    const int layer = other->gameObject()->layer();
    // The range test comes first because shifting a 32-bit value by a negative count or by 32 and
    // more is undefined. Layer 3 tests bit 8.
    if (layer < 0 || layer > 31 || !(hitLayer & (1u << layer))) return;
    if (!character) character = GetComponentInParent<Character>();
    if (Character* unit = character.get()) unit->InitTrigger(delay);
}

std::vector<std::string> InitTrigger::HitLayerNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < 32; ++i)
        if (hitLayer & (1u << i)) names.push_back(engine::LayerMask::LayerToName(i));
    return names;
}

void InitTrigger::SetHitLayerNames(const std::vector<std::string>& names) {
    // Starts from an empty mask, so the names replace the old set; a name that resolves to a
    // negative layer is skipped.
    hitLayer = 0;
    for (const std::string& n : names)
        if (int layer = engine::LayerMask::NameToLayer(n); layer >= 0) hitLayer |= 1u << layer;
}

ENGINE_COMPONENT(InitTrigger, "InitTrigger",
                 ENGINE_PROPERTY(InitTrigger, "hitLayer", HitLayerNames, SetHitLayerNames),
                 ENGINE_FIELD(InitTrigger, delay));

}  // namespace vosk
