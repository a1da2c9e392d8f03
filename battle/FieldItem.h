/// A pooled pickup lying on the field (coins, bread, explore items). A drop (Init) jumps it from
/// where it fell to a landing point in `spawnPosition` (local to the pickup); there its body
/// lies until collected or lost; a collected one plays `getEffect` or sends a coin flying to the
/// counter, then the pickup hides and goes back to the item pool of the battle or the explore
/// run. A pickup hidden during its jump never lands.
///
/// A coin a unit collected is paid by the unit (CharacterItem) and flies nowhere, so it pays
/// once; a coin collected without a unit (expiry, tap) is paid by its flight to the counter.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "units/ItemData.h"

namespace vosk {

class EffectTween;
class ItemObject;

class FieldItem : public engine::Component {
public:
    // --- Settings ---------------------------------------------------------------------------
    /// The jump from the drop point to the landing point.
    engine::Ref<EffectTween> initEffect;
    engine::Ref<ItemObject> item;
    /// Played when the body is collected; optional.
    engine::Ref<EffectTween> getEffect;
    /// Landing points, local to the pickup.
    engine::Rect spawnPosition;

    // --- State ------------------------------------------------------------------------------
    /// The landing point of the current drop.
    engine::Vector3 targetPosition;

    void SetData(const ItemData& data);
    /// Drops the pickup at the world point `initPosition` toward a random landing point.
    virtual void Init(engine::Vector3 initPosition);
    /// The same toward the local landing point given.
    void Init(engine::Vector3 initPosition, engine::Vector3 target);
    /// Finishes the pickup at once: a lying body ends; one in its jump lands where it is and
    /// ends.
    void Complete(bool isGet);

private:
    void Land(unsigned drop);
    void CollectionEnd(unsigned drop, bool success);
    void Remove(unsigned drop);
    /// Counts the drops, so that a landing or removal of an earlier drop is ignored.
    unsigned drop_ = 0;
};

}  // namespace vosk
