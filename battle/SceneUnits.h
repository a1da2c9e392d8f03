/// What every scene manager serves its units alike: one-shot effects from its own effect pool
/// (played only while its scene is shown), and the display's markers and counts, reached through
/// the game manager's display. Each manager's provider adds its own pools and switches.
#pragma once
#include "foundation/ObjectPooler.h"
#include "foundation/SceneId.h"
#include "units/UnitScene.h"

namespace engine {
class Component;
class Transform;
}  // namespace engine

namespace vosk {

class Effect;

class SceneUnits : public UnitScene {
public:
    /// `owner` is the manager; effects go back to `effects` while it lives.
    SceneUnits(SceneId scene, engine::Component& owner, ObjectPooler<Effect>& effects)
        : scene_(scene), owner_(owner), effects_(effects) {}

    bool PlayEffect(const std::string& name, engine::Vector3 position,
                    const HitLook* hit = nullptr) override;

    engine::Component* ShowReloadMarker(engine::Transform* over, float seconds) override;
    void CloseMarker(engine::Component* marker) override;
    void ShowCriticalMarker(engine::Vector3 position) override;
    void CountPickedCoins(int coins) override;
    void RefreshPlayerState() override;
    void OfferRepair(Character* unit) override;

protected:
    /// Where pooled effects are placed; null: at the top.
    virtual engine::Transform* EffectParent() = 0;

private:
    SceneId scene_;
    engine::Component& owner_;
    ObjectPooler<Effect>& effects_;
};

}  // namespace vosk
