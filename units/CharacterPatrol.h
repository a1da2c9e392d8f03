/// A unit's recognition and reactions, on a child of the unit (its object on layer "Player" or
/// "Enemy").
/// STAND-IN: keeps what the unit hands it (model, area, target, range, explore role) and
/// recognises nothing, until the recognition rules are built; the unit already calls it where
/// those rules will run.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "units/Character.h"

namespace engine {
class Collider2D;
class GameObject;
class Transform;
}  // namespace engine

namespace vosk {

class CharacterPatrol : public engine::Component {
public:
    /// NONE 0, CHASE 1, RUN 2, ATTACK 3.
    enum class EnemyReacion { NONE = 0, CHASE = 1, RUN = 2, ATTACK = 3 };
    enum class ExploreRole { NONE = 0, LEADER = 1, CREW = 2, WAIT = 3 };

    virtual void SetStat(const Character::ModelData& model);
    virtual void Init();
    virtual void StartPatrol();
    virtual void StopPatrol() {}  // STAND-IN until fight lands
    virtual void Dead();
    virtual void BattleMode(bool battle);
    virtual void SetEnableCollider(bool enable);
    virtual void SetPatrolTarget(engine::Collider2D* target);
    virtual void SetPatrolTransform(engine::Transform* target);
    virtual void SetPatrolArea(engine::Rect area);
    virtual void SetPatrolY(float y);
    virtual void SetExploreLeader();
    virtual void SetExploreCrew();
    virtual void SetExploreWait();
    virtual void SetRange(float range);

    float recognizeRange = 0;
    engine::Rect patrolArea;
    engine::Ref<engine::Collider2D> patrolTarget;
    /// The object whose transform the patrol follows.
    engine::Ref<engine::GameObject> patrolTransform;
    float patrolY = 0;
    ExploreRole exploreRole = ExploreRole::NONE;
    bool colliderEnabled = false;
    bool battleMode = false;
};

}  // namespace vosk
