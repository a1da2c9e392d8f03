/// A figure of the town scene: a survivor, a worker or a wandering zombie, drawn from the frame
/// art under "Graphics/Unit/{path}/" and moved by its transform.
///
/// STAND-IN: stands in for the unit model (Character, CharacterWorker, CharacterPatrol) in the
/// town until that exists. It patrols a rectangle (walks to random points of it and rests in
/// between), stands still when stopped, plays its work frames at a building, is drawn with a
/// fixed sorting order or one that follows its height, and announces its death once to its
/// dead-complete listener. It has no health, recognition, weapon or fight: nothing in the town
/// kills it but the caller of Die.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Sprite.h"

namespace engine {
class SpriteRenderer;
}

namespace vosk {

class TownFigure : public engine::Component {
public:
    using DeadListener = std::function<void(TownFigure*)>;

    /// Sorting order per world unit of height when the order is automatic (lower stands nearer).
    static constexpr float kDepthPerUnit = -100;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    /// Walks about `area` from where it stands.
    void StartPatrol(engine::Rect area);
    /// Stands still where it is (idle frames).
    void StopPatrol();
    /// Plays the work frames where it stands (a worker at a building).
    void StartWork();
    void StopWork();
    /// A fixed sorting order; 0 makes it follow the figure's height again.
    void SetDepth(int order);
    /// Places the figure and faces it the way it goes.
    void MoveTo(engine::Vector3 position);
    /// The one listener told when the figure has died; replaced by each call.
    void SetDeadCompleteEvent(DeadListener listener) { deadComplete_ = std::move(listener); }
    /// The figure dies: it stops, and its dead-complete listener runs once (and is forgotten).
    void Die();

    bool isPatrolling() const { return patrolling_; }
    bool isWorking() const { return working_; }
    engine::Rect patrolArea() const { return area_; }

    // Settings.
    /// The art folder under "Graphics/Unit/".
    std::string path;
    engine::Ref<engine::SpriteRenderer> body;
    /// World units per second while walking.
    float speed = 0.5f;
    /// Seconds of rest between two walks.
    float restMin = 1, restMax = 4;
    float frameRate = 8;

    /// Survivor id, or the decimal text a spawner gives; empty for workers.
    std::string ID;
    /// Out of battle mode in the town.
    bool isBattle = false;

private:
    enum class Anim { Idle, Walk, Work };
    void Play(Anim anim);
    void ApplyDepth();
    void PickGoal();

    std::vector<engine::SpritePtr> idle_, walk_, work_;
    const std::vector<engine::SpritePtr>* frames_ = nullptr;
    Anim anim_ = Anim::Idle;
    float frameTime_ = 0;
    int frame_ = 0;

    engine::Rect area_;
    bool patrolling_ = false, working_ = false, walking_ = false;
    engine::Vector3 goal_;
    float rest_ = 0;
    int fixedDepth_ = 0;
    DeadListener deadComplete_;
    bool dead_ = false;
};

}  // namespace vosk
