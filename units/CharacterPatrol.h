/// A unit's recognition and reactions, on a child of the unit (its object on layer "Player" or
/// "Enemy", so that the physics layers alone decide which bodies its area meets).
///
/// Every health component whose body enters the recognition area (a circle trigger, or on
/// explore runs the line-of-sight area that stops at walls) is filed in `targetList` under its
/// side and `ID`. One routine runs at a time, recorded, so that starting another stops it:
///
///   patrol (state NONE): pause minPatrolTime..maxPatrolTime, then a move to a random point of
///     the patrol area (relative to the patrol transform when set) or into weapon reach of the
///     patrol target; on a recognised target the reaction takes over:
///       CHASE  -> chase: walk into weapon reach of the target (or keep away, enemyDistance)
///       ATTACK -> attack: walk until the weapon has a target, then stand and let it strike
///       RUN    -> the routine ends; the unit stays until patrolling is started again
///   chase / attack: each frame the target is chosen by side priority (PLAYER before ZOMBIE
///     before OBSTACLE, the nearest under 100 units); no targets left: patrol again.
///
/// A reaction starts with the speed factor (chaseSpeed +- chaseSpeedRandom), the larger radius,
/// the mark and, after chaseDelay, the reacting walk. Battle mode switches the area on and the
/// reaction to ATTACK; the explore set-ups set NONE. Main thread only.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "units/Character.h"
#include "units/Weapon.h"

namespace engine {
class CircleCollider2D;
class Collider2D;
class GameObject;
class Transform;
}  // namespace engine

namespace vosk {

class RaycastHitCollider;

class CharacterPatrol : public engine::Component {
public:
    /// NONE 0 (keep patrolling), CHASE 1, RUN 2 (stop reacting), ATTACK 3; stored as its number.
    enum class EnemyReacion { NONE = 0, CHASE = 1, RUN = 2, ATTACK = 3 };

    // --- Settings and state, in the order of the template ---------------------------------------
    bool isDebug = false;
    /// Builds the recognition area itself at the first start.
    bool autoCollider = false;
    /// Keep-away distance; 0 or less: none.
    float enemyDistance = 0;
    TargetMap targetList;
    /// The routine running now: NONE while patrolling, CHASE or ATTACK while reacting.
    EnemyReacion state = EnemyReacion::NONE;
    engine::Rect patrolArea;
    /// When set, every patrol move walks into weapon reach of this collider.
    engine::Ref<engine::Collider2D> patrolTarget;
    float minPatrolTime = 0;
    float maxPatrolTime = 0;
    /// Seconds between the start of a reaction and the first step toward the target.
    float chaseDelay = 0;
    /// Speed factor while reacting.
    float chaseSpeed = 1;
    float chaseSpeedRandom = 0;
    engine::Ref<Character> character;
    /// Shown over a reacting unit.
    engine::Ref<engine::GameObject> recognizeMark;
    /// The reacting walk; swapped with the unit's walking set.
    Character::DirectionSprite recognizeSprite;
    /// The line-of-sight area (explore runs).
    engine::Ref<RaycastHitCollider> recognizeCollider;
    /// The circular area (elsewhere).
    engine::Ref<engine::CircleCollider2D> circleCollider;
    float recognizeRadiusDefault = 1;
    float recognizeRadiusActive = 1.5f;
    /// What recognition starts.
    EnemyReacion enemyReaction = EnemyReacion::NONE;
    /// While false the area stays off.
    bool isBattleMode = true;
    /// When set, patrol points are drawn relative to this object's position.
    engine::Ref<engine::GameObject> patrolTransform;

    // --- Operations -----------------------------------------------------------------------------
    /// The unit from the parents; the area on exactly in battle mode.
    virtual void Init();
    /// Both radii from the model's recognition range (a range of 0 switches the circle off);
    /// the chase speed from the model.
    virtual void SetStat(const Character::ModelData& data);
    virtual void SetRange(float range);
    bool HasEnemy() const;
    /// Stops the running routine and starts patrolling (the object must be active).
    virtual void StartPatrol();
    void StartPatrol(engine::Rect area);
    virtual void StopPatrol();
    virtual void BattleMode(bool isBattle);
    /// Only in battle mode: the area on or off.
    virtual void SetEnableCollider(bool enable);
    void SetExploreWait();
    void SetExploreLeader();
    void SetExploreCrew();
    void SetPatrolTransform(engine::Transform* target);
    void SetPatrolTarget(engine::Collider2D* target);
    void SetPatrolArea(engine::Rect area);
    /// A zero-size area at the point.
    void SetPatrolArea(engine::Vector2 point);
    void SetPatrolY(float y);
    /// The area off, the targets forgotten, the mark hidden.
    virtual void Dead();
    /// Walks to `r` short of the point of the target's bounds nearest to this component, `r`
    /// being the weapon's reach (the point itself without a weapon).
    void MoveToTarget(const engine::Collider2D* target);
    /// Drops every target that is dead or whose object is inactive.
    void DropDead();

    /// The routines.
    engine::Routine Patrol();
    engine::Routine Chase();
    engine::Routine AttackReaction();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerStay2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

private:
    Character* Unit();
    bool UnitAlive();
    /// Looks up the area's components on the object when neither is known.
    void FindArea();
    /// The area on or off (whichever form exists).
    void EnableArea(bool enable);
    void ApplyRadius(float radius);
    void ShowMark(bool show);
    void StartRoutine(engine::Routine r);
    void AddTarget(engine::Collider2D* other);
    void AddTarget(HPObject* hp, engine::Collider2D* via);
    /// The reaction's opening; false when the unit is not alive.
    bool ReactionStart();
    /// The chosen target of this frame; nullptr when the frame ends without one. `patrolAgain`
    /// is set when no target is left and patrolling has started in this routine's place.
    HPObject* ChooseTarget(bool& patrolAgain);
    /// ChooseTarget for a unit that stands whichever target is chosen: the same drops and
    /// patrol restart; whether a target was chosen.
    bool ChooseStandingTarget(bool& patrolAgain);
    engine::Vector3 Position() const;
    /// The reaction's walk and state, once its delay is over; nullptr without a unit.
    Character* EnterReaction(EnemyReacion reaction);
    /// Whether the unit steps back from `t`: a keep-away distance is set, `t` is the only
    /// close enemy and nearer than it.
    bool KeepsAwayFrom(const HPObject* t);
    /// The unit steps away from `t`: toward the point as far behind it as `t` is in front.
    void StepAway(const HPObject* t);
    /// Stops and stands idle: the weapon's routine strikes.
    void Stand(Character* unit);
    /// Into weapon reach of the figure's body (of its position without one).
    void MoveToFigure(const HPObject* t);
    void MoveToward(engine::Vector3 nearest);

    engine::Coroutine routine_;
    // The heading kept while walking through a switched-off target, so a unit that has passed
    // its near side goes on instead of turning back to it; zero until the target went off.
    engine::Vector2 throughHeading_;
};

}  // namespace vosk
