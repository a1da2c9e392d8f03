/// The health of every figure that can be hit (survivors, zombies, workers, placed mechanics, the
/// town barricade, arena units, decoys), on the figure's own object beside its unit and its box
/// body. It carries the figure's side and `ID`, under which every target map files it; takes
/// hits, draws the HP gauge, plays hit, death and heal effects and sounds, copies every loss into
/// the saved survivor or mechanic at once, grants invincibility windows and announces the death,
/// once. It also holds the critical-hit rule that attackers apply before they call Damage.
///
/// A hit, Damage(damage, type, cri), in order: dropped below 1, while invincible or dead; the hit
/// sound; the loss (a loss to 0 or below dies at once, before the rest); the gauge; the hit effect
/// from the running scene's pool; FIRE adds damage / maximum to the unit's burn tint; the
/// invincibility after a hit; the write-back; the per-hit callback with damage / maximum.
///
/// The saved hit points written back never exceed the unit's stat maximum: buffed health (the
/// explore tutorial, the developer switch) multiplies only the figure, not the record. Main
/// thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "units/DamageType.h"
#include "units/UnitEvent.h"

namespace engine {
class BoxCollider2D;
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace vosk {

struct Character;
class ExplosionObject;

/// Listeners receive the DamageType of the killing hit.
using DeadEvent = UnitEvent<DamageType>;
/// Listeners receive the remaining health fraction after every gauge redraw.
using DamageEvent = UnitEvent<float>;

class HPObject : public engine::Component {
public:
    /// The outer key of every target map; stored as its number.
    enum class Side { NONE = 0, PLAYER = 1, ZOMBIE = 2, OBSTACLE = 3 };

    // --- Identity ---------------------------------------------------------------------------
    Side side = Side::NONE;
    /// The key of this figure in every target map; given by whoever spawns it.
    std::string ID;

    // --- Health and gauge -------------------------------------------------------------------
    int defaultHP() const { return defaultHP_; }
    void SetDefaultHP(int hp) { defaultHP_ = hp; }
    /// 0 to defaultHP.
    int currentHP = 0;
    /// The gauge bar, scaled along x by the health fraction (setting; its pivot at its left end).
    engine::Ref<engine::SpriteRenderer> hpGauge;
    /// Hide the gauge's frame at death (setting).
    bool hideDeadGuage = false;
    /// The gauge's frame, shown and hidden with the gauge (setting).
    engine::Ref<engine::GameObject> hpFrame;
    /// The gauge's scale at full health.
    engine::Vector3 hpDefaultScale{0.2f, 0.035f, 1};

    // --- Listeners --------------------------------------------------------------------------
    DeadEvent deadEvent;
    DamageEvent damageEvent;
    /// Receives the share of the maximum that one hit took.
    std::function<void(float)> updateDamageEvent;

    // --- Settings ---------------------------------------------------------------------------
    /// Invincibility after each landed hit; 0: none.
    float damageInvincibleTime = 0;
    /// Effect template names; empty: none.
    std::string hitEffect;
    std::string deadEffect;
    /// Effect sounds under "Sound/Effect/"; empty: none.
    std::string damageSound;
    std::string deadSound;
    /// Share of the unit's attack that its death explosion deals.
    float deadExplosionDamageRate = 0;
    /// The body weapons, projectiles and zones touch.
    engine::Ref<engine::BoxCollider2D> bodyCollider;
    /// Optional explosion set off by the death.
    engine::Ref<ExplosionObject> deadExplosion;

    // --- State ------------------------------------------------------------------------------
    bool invincible() const { return invincible_; }
    /// False from the death until the next SetHP; turned false by Dead alone (Deaths counts it).
    bool alive = false;
    /// The unit on the same object; looked up on first need.
    engine::Ref<Character> character;
    engine::Coroutine invincibleCoroutine;

    // --- Hits and death ---------------------------------------------------------------------
    void Damage(int damage) { Damage(damage, DamageType::NORMAL, false); }
    void Damage(int damage, bool cri) { Damage(damage, DamageType::NORMAL, cri); }
    void Damage(int damage, DamageType type, bool cri);
    /// Kills at once without touching the health or the saved hit points; a figure dies once.
    void Dead(DamageType type);
    /// Deaths of all figures so far: a check that many figures live holds while it stays.
    static uint64_t Deaths();

    // --- Health -----------------------------------------------------------------------------
    /// Alive again at floor(min(hpPercent, 1) x defaultHP) (never below 0).
    void SetHP(float hpPercent);
    void SetHP(int maxHp, float hpPercent);
    /// currentHP / defaultHP (0 without a maximum).
    float GetHP() const;
    /// Adds to the health up to the maximum; saves nothing.
    void ChargeHP(int amount);
    /// A full heal: saved hit points to the stat maximum, the "repair" effect, the unit set up
    /// again (a dead unit comes back, hearing the listeners of its death again), 3 s invincible.
    void ChargeFull();
    /// Every hit is ignored for `time` seconds of game time; replaces a running window.
    void Invincible(float time);

    // --- Listeners --------------------------------------------------------------------------
    /// Adds a death listener under `key`, replacing one already under that key.
    void SetDeadEvent(const void* key, std::function<void(DamageType)> listener);
    void RemoveDeadEvent(const void* key);
    void SetDamageEvent(const void* key, std::function<void(float)> listener);
    void SetUpdateEvent(std::function<void(float)> callback);

    // --- Body -------------------------------------------------------------------------------
    /// Body collider and gauge frame on or off; in night mode the gauge gets a shadow.
    void SetEnableCollider(bool enable);
    void SetBodyCollider(engine::BoxCollider2D* collider);
    /// The point of the body's bounds nearest to `from`; the figure's position without a body.
    engine::Vector3 GetClosestPostion(engine::Vector3 from) const;
    engine::Vector3 GetCenterPosition() const;

    // --- The critical-hit rule --------------------------------------------------------------
    struct Hit {
        int damage = 0;
        bool cri = false;
    };
    /// One roll of a whole number 0..99: critical when it is below `cri` (percent), and then
    /// the damage is floor(criDamageRate x damage). One roll per attack.
    static Hit RollCritical(int damage, int cri);
    static int CriticalDamage(int damage);
    /// What a critical hit multiplies the damage by, game-wide (GameManager::criDamageRate).
    inline static float criDamageRate = 3;

    // --- The running scene's effects -------------------------------------------------------
    /// Plays the effect `name` at `position` from the serving scene's pool (UnitScene): hit,
    /// death and entry effects show only in the scene whose manager made them; its completion
    /// hides it and puts it back into the same pool. False when none was made.
    static bool PlaySceneEffect(const std::string& name, engine::Vector3 position);

    void Awake() override;
    void OnDisable() override;

private:
    Character* Unit();
    void DrawGauge();
    void WriteBack();
    engine::Routine InvincibleWindow(float time);

    int defaultHP_ = 0;
    bool invincible_ = false;
};

ENGINE_ENUM_NAMES(HPObject::Side, {{HPObject::Side::NONE, "NONE"},
                                   {HPObject::Side::PLAYER, "PLAYER"},
                                   {HPObject::Side::ZOMBIE, "ZOMBIE"},
                                   {HPObject::Side::OBSTACLE, "OBSTACLE"}})

}  // namespace vosk
