/// The display's part for its screen markers and flying icons: the one pool of markers
/// ("Prefabs/Indicator/" + name), the markers taken and not yet returned, the resource icons and
/// coins that fly between the world and the bar's counters (granting on arrival), and the coins
/// picked up in the current battle or explore run. Markers lie in `indicatorParent`, below the
/// edge panels; flights fly just above the panels, to be seen landing on the counters.
#pragma once
#include <string>
#include <vector>

#include "foundation/ObjectPooler.h"
#include "platform/core/Object.h"
#include "town/Resource.h"
#include "ui/Indicator.h"

namespace engine {
class Camera;
class Component;
class GameObject;
class Transform;
}  // namespace engine

namespace vosk {

class Panels;
class PlayerBar;

class Markers {
public:
    static constexpr const char* INDICATOR_PATH = "Prefabs/Indicator/";

    /// Markers lie under `host`'s object unless `indicatorParent` is set; the panels decide the
    /// layer flights fly in, the bar where they land.
    Markers(engine::Component& host, const Panels& panels, const PlayerBar& bar)
        : host_(host), panels_(panels), bar_(bar) {}
    Markers(const Markers&) = delete;

    /// The marker of template `path` from the pool, under `indicatorParent` at its centre, among
    /// the current markers; the pool does not switch it on. Null (logged) when the template is
    /// missing.
    Indicator* GetIndicator(const std::string& path);
    /// Back into the pool (and off the current markers when it is there); a marker already idle
    /// in the pool is not queued twice.
    void PutIndicator(Indicator* indicator);
    /// Every current marker back into the pool at once, without its own close (in the town, not
    /// in battle, the buildings close their markers first). A flight under way lands first, so
    /// its grant is made once and no tween of it moves the marker after it is pooled.
    void ResetCurrentIndicators();
    /// An icon of `type` with the amount `use` flies from the bar entry to `target` (the caller
    /// spends it); nothing when the bar has no entry for `type`.
    void UseResource(Resource::Type type, int use, engine::Transform* target,
                     engine::Camera* targetCamera);
    /// An icon flies from `from` into the bar entry and `charge` is added on arrival. Without a
    /// bar entry, a marker or a start it is added at once: the grant never depends on the icon.
    void ChargeResource(Resource::Type type, int charge, engine::Transform* from,
                        engine::Camera* fromCamera);
    /// A coin flies from `from` (main camera) into the coin counter; one more coin for the run
    /// now, one coin in the wallet and the coin sound on arrival.
    void ChargeCoin(engine::Transform* from);
    /// One more picked-up coin for the run, with no flight and no grant.
    void ChargeCoin() { ++battleGetCoinAmount; }
    /// A charged resource icon is in flight (the first arrival of two clears it).
    bool IsChargingResource() const { return isChargingResource_; }

    // --- Settings -----------------------------------------------------------------------------
    /// Parent of every marker (the display itself when unset).
    engine::Ref<engine::GameObject> indicatorParent;
    /// Where flying coins land, on the coin counter.
    engine::Ref<engine::GameObject> coinChargeTargetTransform;

    // --- State --------------------------------------------------------------------------------
    ObjectPooler<Indicator> indicatorPooler{INDICATOR_PATH};
    /// The markers taken and not yet returned.
    std::vector<engine::Ref<Indicator>> currentIndicators;
    /// Coins picked up in the current battle or explore run.
    int battleGetCoinAmount = 0;

private:
    /// A marker of kind T from the pool; one of another kind goes back (logged).
    template <class T>
    T* TakeIndicator(const std::string& path);
    /// Moves a flying marker just above the edge panels (same frame as the marker layer).
    void LiftAbovePanels(Indicator* marker);
    /// Adds a charged amount: a mechanic to the store, any other kind to the warehouse.
    void GrantResource(Resource::Type type, int charge);
    void GrantCoin();

    engine::Component& host_;
    const Panels& panels_;
    const PlayerBar& bar_;
    bool isChargingResource_ = false;
};

}  // namespace vosk
