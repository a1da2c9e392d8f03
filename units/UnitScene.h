/// What a unit asks of the scene it fights in: the scene's pools (shots, flames, weapons,
/// effects, pickups, zombies), the display's markers and counts, and the scene's switches. The
/// scene managers provide it (the town's battle, the explore run, the arena): each installs its
/// provider for its own scene when it wakes and takes it away when destroyed. Units ask
/// Serving() at the moment they need the scene; with no provider a unit does without, as it
/// would with no manager. Main thread only.
#pragma once
#include <optional>
#include <string>

#include "foundation/SceneId.h"
#include "platform/core/Math.h"

namespace engine {
class Component;
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace vosk {

template <class T>
class ObjectPooler;
struct Character;
class FlameDamageCharacter;
class Projectile;
class Weapon;
enum class FaceDirection;

class UnitScene {
public:
    virtual ~UnitScene() = default;

    /// The provider that serves units now: the one installed for the shown scene, else the
    /// town battle's, else the explore run's, else the arena's; null with none. The one place
    /// that chooses which scene serves a unit.
    static UnitScene* Serving();
    /// The provider installed for `scene`, or null.
    static UnitScene* For(SceneId scene);
    /// Installs `provider` for `scene`, in place of any earlier one.
    static void Install(SceneId scene, UnitScene* provider);
    /// Takes `provider` away from `scene`; one installed since in its place stays.
    static void Uninstall(SceneId scene, const UnitScene* provider);

    // --- Pools ----------------------------------------------------------------------------------
    /// A shot of template `name` for `shooter`, placed in the scene; null when the scene has no
    /// shots or cannot make it.
    virtual Projectile* TakeProjectile(const std::string& /*name*/,
                                       const engine::GameObject& /*shooter*/) {
        return nullptr;
    }
    /// A spent shot back into the scene's pool; false when the scene keeps none.
    virtual bool ReturnProjectile(Projectile* /*shot*/) { return false; }
    /// The scene keeps burning flames (a flame shot attaches one; else it burns at once).
    virtual bool HasFlames() const { return false; }
    virtual FlameDamageCharacter* TakeFlame(const std::string& /*path*/) { return nullptr; }
    virtual void ReturnFlame(FlameDamageCharacter* /*flame*/) {}
    /// The weapons units carry in this scene; null when it keeps none.
    virtual ObjectPooler<Weapon>* WeaponPool() { return nullptr; }

    /// How a hit effect looks: the struck unit's sprite (when `hasSprite`) and the tint.
    struct HitLook {
        bool hasSprite = false;
        engine::SpriteRenderer* sprite = nullptr;
        engine::Color color = engine::Color::white();
    };
    /// Plays the one-shot effect template `name` at `position`; a hit effect takes `hit`'s look.
    /// False when the scene plays no effects or has no such template.
    virtual bool PlayEffect(const std::string& /*name*/, engine::Vector3 /*position*/,
                            const HitLook* /*hit*/ = nullptr) {
        return false;
    }
    /// Drops the pickup template `name` at `position`.
    virtual void DropItem(const std::string& /*name*/, engine::Vector3 /*position*/) {}
    /// Brings `path` back as a zombie where a unit fell.
    virtual void SpawnZombie(const std::string& /*path*/, engine::Vector3 /*position*/,
                             FaceDirection /*direction*/) {}
    /// `level` zombies of row `id` around `position`.
    virtual void SummonZombie(int /*id*/, int /*level*/, engine::Vector3 /*position*/,
                              float /*range*/) {}

    // --- The display ----------------------------------------------------------------------------
    /// The reload timer over `over`, filling over `seconds`; null when no display shows it.
    virtual engine::Component* ShowReloadMarker(engine::Transform* /*over*/, float /*seconds*/) {
        return nullptr;
    }
    /// Closes a marker this scene showed, if it is still open.
    virtual void CloseMarker(engine::Component* /*marker*/) {}
    /// The critical-hit marker over a fixed point.
    virtual void ShowCriticalMarker(engine::Vector3 /*position*/) {}
    /// Counts `coins` picked up on this run's display.
    virtual void CountPickedCoins(int /*coins*/) {}
    /// The display shows the player's state again.
    virtual void RefreshPlayerState() {}
    /// The repair offer for a placed unit.
    virtual void OfferRepair(Character* /*unit*/) {}

    // --- Switches -------------------------------------------------------------------------------
    /// A battle is under way (units in the town attack only then).
    virtual bool BattleRunning() const { return false; }
    /// Where the player's units may walk; null: anywhere.
    virtual const engine::Rect* MovingBoundary() const { return nullptr; }
    /// Enemies farther than this from the camera are culled; none: no culling.
    virtual std::optional<float> CullDistance() const { return std::nullopt; }
    /// Moves are inverted for `duration` seconds.
    virtual void SetConfusion(float /*duration*/) {}
    /// The screen darkens by `amount` for `duration` seconds.
    virtual void SetShadowColor(float /*amount*/, float /*duration*/) {}
};

}  // namespace vosk
