/// The tutorial's highlighter for MESSAGE steps: finds the step's target by scene path, points
/// a marker at it, locks the other controls and waits for the player to tap the target, which
/// ends the step. Its markers are its own children (not pooled). Main thread only.
///
/// A target that never appears does not hold the game: after `targetTimeout` seconds of real
/// time the search gives up with a logged error and the script moves on.
#pragma once
#include <string>
#include <vector>

#include "game/TutorialManager.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class Button;
class Camera;
class GameObject;
}  // namespace engine

namespace vosk {

class FieldInteractiveObject;
class Indicator;

class FocusObject : public engine::Component {
public:
    /// Shows the focus for a MESSAGE step: looks the target up at once and then at the end of
    /// every frame until it appears (each call its own search).
    void SetData(const TutorialManager::Data& step);
    void SetNext(bool flag) { dontNext = flag; }
    /// Ends the step: detaches itself from the targets, releases the lock, hides the focus and,
    /// unless `dontNext`, advances the script. Runs once per step.
    void Complete();

    void OnDisable() override;
    void LateUpdate() override;

    // --- Settings --------------------------------------------------------------------------------
    /// The arrow that points at a target the player may not touch.
    engine::Ref<Indicator> arrowIndicator;
    /// The touch marker over a target the player must tap.
    engine::Ref<Indicator> touchIndicator;
    /// Real seconds a target may take to appear before the step is skipped; 0 or less waits
    /// for good.
    float targetTimeout = 10;

    // --- State -----------------------------------------------------------------------------------
    /// The buttons and field-interactive objects among the current step's targets.
    std::vector<engine::Ref<engine::Button>> targetButton;
    std::vector<engine::Ref<FieldInteractiveObject>> targetInteractive;
    bool dontNext = false;

private:
    engine::Routine Search(TutorialManager::Data step, int searchId);
    void SetTarget(const TutorialManager::Data& step, engine::GameObject* found);
    void Detach();

    struct Listener {
        engine::Ref<engine::Button> button;
        engine::Ref<FieldInteractiveObject> interactive;
        int id = 0;
    };
    std::vector<Listener> listeners_;
    /// Bumped by every SetData and Complete: an older search stops acting.
    int searchId_ = 0;
    bool waiting_ = false;
    /// The touch marker's own offset, before the spot on the current target is added.
    engine::Vector2 touchOffset_;
    engine::Ref<engine::GameObject> touchTarget_;
    engine::Ref<engine::Camera> touchCamera_;
    bool touchOffsetKept_ = false;
};

}  // namespace vosk
