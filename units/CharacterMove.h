/// The movement of every walking unit, on the unit's object. It moves the unit by transform in
/// straight lines toward a point at the unit's speed; before every displacement short rays from
/// the body test the directions the move goes in against `hitLayer`, and a blocked axis stops
/// (the target is pulled onto the unit's own line there, so it slides along the obstacle on its
/// free axis at full speed). It clamps battle units into the battlefield, takes the explore
/// leader's stick steps, pushes units back, inverts movement while confused, and reports every
/// step to the unit, which shows its walking or idle animation facing the way it goes. There
/// is no path finding. Physics serves only the rays.
///
/// "Forward" is toward the bottom of the screen (negative y), "back" toward the top, as in
/// FaceDirection. Speeds are world units per second; every displacement follows the game speed.
/// A pull that leaves nothing to walk (both axes blocked) ends the move, so a boxed-in unit
/// stands idle rather than walking on the spot.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "units/Character.h"

namespace engine {
class Collider2D;
class GameObject;
}  // namespace engine

namespace vosk {

class CharacterMove : public engine::Component {
public:
    /// Target movement suspended: set by Stop and by every stick step, cleared by Resume.
    bool IsLock = false;
    /// A knockback is running.
    bool CC = false;
    engine::Ref<Character> character;
    /// Base speed; overwritten by SetStat and SetExplore.
    float defaultSpeed = 1;
    float movingSpeed() const { return movingSpeed_; }
    /// Set by the first Init, never cleared.
    bool init = false;
    engine::Vector3 currentFrom;
    engine::Vector3 currentTarget;
    /// Progress along the current move, 0 to 1; 1: no move runs.
    float moveValue = 1;
    /// Progress per second.
    float currentMoveSpeed = 0;
    /// Factor on every displacement (a ground patch sets it).
    float speedResistance = 1;
    bool hitRight = false, hitLeft = false, hitForward = false, hitBack = false;
    /// Rays per tested side; the first Init replaces both.
    int horizontalHitNum = 3;
    int verticalHitNum = 5;
    /// Ray spacing: x between the rays cast up or down, y between the rays cast right or left.
    engine::Vector2 hitGap{0.1f, 0.1f};
    /// Ray length: x for rays cast right or left, y for rays cast up or down.
    engine::Vector2 hitDistance{0.3f, 0.2f};
    /// What blocks movement. In a template: a list of layer names.
    uint32_t hitLayer = 0;
    /// Shown while the unit is confused.
    engine::Ref<engine::GameObject> confusionMark;
    bool IsConfusion() const { return confusion_; }
    void SetConfusion(bool confused);
    /// Where the last non-zero stick step started.
    engine::Vector3 prePosition;
    /// Speed factor of the current behaviour (a chase).
    float conditionSpeed = 1;
    /// Speed factor of items; every reset sets it to 1.
    float itemSpeed = 1;
    /// The unit's body; the centre of its bounds is the origin of the rays.
    engine::Ref<engine::Collider2D> hitCollider;

    /// First-use set-up: factors reset, no move, ray counts by scene and side (1 for zombies in
    /// the town, 3 otherwise), not confused.
    virtual void Init();
    void SetStat(const Character::ModelData& model) { defaultSpeed = model.speed; }
    /// movingSpeed = defaultSpeed x conditionSpeed x itemSpeed.
    virtual void SetMovingSpeed();
    void DefaultSpeed();
    void ChangeSpeed(float speed);
    /// The leader walks at `speed`, a crew member at twice it.
    void SetExplore(float speed, bool leader);
    /// Starts a straight move to `target`; nothing while locked or to where the unit stands.
    virtual void Moving(engine::Vector3 target);
    /// One stick step of `speed` (each axis a share of the unit's speed) over this frame.
    virtual void SetSpeed(engine::Vector2 speed);
    void Stop();
    void Resume();
    /// Pushes the unit by `force` x movingSpeed per second for `duration` seconds; not
    /// inverted by confusion, not clamped to the battlefield.
    void Force(engine::Vector3 force, float duration);
    bool IsMoving() const { return moveValue < 1; }

    void Update() override;

    /// `hitLayer` as layer names (templates).
    std::vector<std::string> HitLayerNames() const;
    void SetHitLayerNames(const std::vector<std::string>& names);

private:
    bool UnitAlive() const;
    /// Tests the directions from `currentFrom` toward `currentTarget`.
    void RayTest();
    bool CastSide(engine::Vector2 centre, engine::Vector2 direction, int count, float gap,
                  bool acrossX, float distance) const;
    /// Zeroes the blocked axes of `m`.
    void Block(engine::Vector3& m) const;
    /// Pulls the target onto the unit's line on a blocked axis; true when it did.
    void PullTarget(engine::Vector3 position);
    void StartFrom(engine::Vector3 position);
    engine::Routine Push(engine::Vector3 force, float duration);

    float movingSpeed_ = 0;
    bool confusion_ = false;
};

}  // namespace vosk
