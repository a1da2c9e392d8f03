/// A unit's weapon, on a child of the unit (its object on layer "Player" or "Enemy"), pooled by
/// the battle under its template name; and `WeaponData`, a weapon row naming such a template.
/// STAND-IN: shows and hides itself, hands the unit its attack animations and keeps the unit's
/// attack values; it files no targets and never attacks, until the weapon rules are built.
#pragma once
#include <string>

#include "foundation/JsonRecord.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Object.h"
#include "units/Character.h"

namespace vosk {

struct WeaponData {
    int id = 0;
    std::string name;
    /// The weapon template's name in the battle's weapon pool.
    std::string path;
};

// STAND-IN until fight lands: only the attack values a turret reads.
/// The attack parameters of a weapon or a turret, set per template.
struct AttackData {
    /// Seconds from the start of the attack to the strike.
    float attackDelay = 0;
    int damage = 0;
    /// Seconds of cool-down after a strike.
    float cool = 0;
    /// Effect sound of the attack; empty: none.
    std::string sound;
    /// Projectile template name; empty: direct hits.
    std::string projectile;
    /// Critical chance in percent.
    int cri = 0;
};

VOSK_JSON_RECORD(AttackData, attackDelay, damage, cool, sound, projectile,
                 cri)  // STAND-IN until fight lands

class Weapon : public engine::Component {
public:
    /// The unit's attack animations by facing, handed to the unit by SetCurrentWeapon.
    Character::DirectionSprite sprite;
    /// A locked weapon starts no attack.
    bool isLock = false;
    /// Between the start of an attack and its strike.
    bool isAttacking = false;
    /// The attack animation plays.
    bool attackAnimation = false;
    /// The unit may move while its attack animation plays.
    bool movingAttack = false;
    int damage = 0;
    float cool = 0;
    float range = 0;
    int cri = 0;
    engine::Ref<Character> character;

    /// True: shown; false: hidden, the attack over.
    virtual void Active(bool active);
    virtual void Init();
    virtual void SetAttackData(const Character::Data& data);
    virtual void SetAttackRange(float attackRange);
    /// Gives the unit this weapon's attack animations.
    virtual void SetCurrentWeapon();
    /// Explore units move while attacking.
    virtual void SetExplore();
    virtual void Dead();
    /// The ammunition text.
    virtual std::string GetState() const { return {}; }
    /// The unit may move: it moves while attacking, or no attack animation plays.
    bool moving() const { return movingAttack || !attackAnimation; }

    void OnDisable() override;

private:
    Character* Unit();
};

}  // namespace vosk

// STAND-IN until fight lands: templates set a turret's attack values.
template <>
struct engine::FieldTraits<vosk::AttackData> {
    static void Read(vosk::AttackData& v, const nlohmann::json& j, ReadContext& ctx) {
        try {
            vosk::FromJson(j, v);
        } catch (const std::exception& e) {
            if (ctx.errors) ctx.errors->push_back(std::string("attack data: ") + e.what());
        }
    }
    static void Copy(vosk::AttackData& dst, const vosk::AttackData& src, CopyContext&) {
        dst = src;
    }
};
