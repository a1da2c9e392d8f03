/// The collectable body of a field pickup. Once started (Init) it lies until a unit carrying a
/// CharacterItem touches it, a magnet of the battle pulls it in, a tap collects it, or its life
/// runs out: expiry collects it when `autoGet`, else loses it; a pickup that is lost blinks
/// `warningTime` seconds after landing. Blink, expiry and magnet pull count game time, so a
/// pause holds them. Chosen kinds carry a screen marker while they lie. It ends once.
#pragma once
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "units/ItemData.h"

namespace engine {
class Collider2D;
class Transform;
}  // namespace engine

namespace vosk {

class BlingSprite;
class IndicatorObject;

/// Called once when the pickup ends: true when collected, false when lost.
using ItemCompleteAction = std::function<void(bool)>;

class ItemObject : public engine::Component {
public:
    // --- Settings ---------------------------------------------------------------------------
    ItemData itemData;
    /// Seconds after landing until the warning blink; 0 or less: none.
    float warningTime = 0;
    /// Seconds after landing until expiry; 0 or less: it never expires.
    float lifeTime = 0;
    engine::Ref<BlingSprite> bling;
    /// Expiry collects it (and it never blinks) rather than losing it.
    bool autoGet = false;
    float magneticSpeed = 0.3f;

    // --- State ------------------------------------------------------------------------------
    ItemCompleteAction completeAction;
    bool complete = false;
    engine::Ref<IndicatorObject> indicator;
    engine::Ref<engine::GameObject> magneticTarget;
    /// A unit's CharacterItem applied it (a coin it paid).
    bool appliedByUnit = false;

    /// Makes the body collectable.
    void Init();
    void SetData(const ItemData& data) { itemData = data; }
    const ItemData& GetData() const { return itemData; }
    void SetCompleteAction(ItemCompleteAction action) { completeAction = std::move(action); }
    /// Ends the pickup, collected or not; nothing after the first time.
    void Complete(bool getItem);
    void ClickItem() { Complete(true); }

    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnDisable() override;

private:
    engine::Routine Warning();
    engine::Routine Life();
    engine::Routine Magnet();
    void ReleaseIndicator();
};

}  // namespace vosk
