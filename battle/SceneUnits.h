/// What every scene manager serves its units alike: shots, flames and one-shot effects from its
/// own pools under its field object (effects only while its scene is shown), and the display's
/// markers and counts, reached through the game manager's display. Each manager's provider adds
/// its own pools and switches.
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
class FlameDamageCharacter;
class Projectile;

class SceneUnits : public UnitScene {
public:
    /// The pools a scene manager keeps; a scene without flames has none.
    struct Pools {
        ObjectPooler<Effect>& effects;
        ObjectPooler<Projectile>& shots;
        ObjectPooler<FlameDamageCharacter>* flames = nullptr;
    };
    /// `owner` is the manager; effects go back to their pool while it lives.
    SceneUnits(SceneId scene, engine::Component& owner, Pools pools)
        : scene_(scene), owner_(owner), pools_(pools) {}

    Projectile* TakeProjectile(const std::string& name, const engine::GameObject& shooter) override;
    bool ReturnProjectile(Projectile* shot) override;
    bool HasFlames() const override { return pools_.flames != nullptr; }
    FlameDamageCharacter* TakeFlame(const std::string& path) override;
    void ReturnFlame(FlameDamageCharacter* flame) override;
    bool PlayEffect(const std::string& name, engine::Vector3 position,
                    const HitLook* hit = nullptr) override;

    engine::Component* ShowReloadMarker(engine::Transform* over, float seconds) override;
    void CloseMarker(engine::Component* marker) override;
    void ShowCriticalMarker(engine::Vector3 position) override;
    void CountPickedCoins(int coins) override;
    void RefreshPlayerState() override;
    void OfferRepair(Character* unit) override;

protected:
    /// Where pooled shots, flames and effects are placed; null: at the top.
    virtual engine::Transform* Field() = 0;

private:
    SceneId scene_;
    engine::Component& owner_;
    Pools pools_;
};

}  // namespace vosk
