#include "game/FocusObject.h"

#include <optional>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/present/ScreenQueries.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "town/FieldInteractiveObject.h"
#include "town/TownManager.h"
#include "ui/Indicator.h"
#include "ui/PopupManager.h"

namespace vosk {

namespace {

// Where on a UI target the touch marker stands, in logical units from the target's pivot: the
// middle of a target smaller than the ring, else just outside its lower right corner, so that
// the ring only grazes the corner and stays off a label written across the button. Zero for a
// world object (it has no rectangle).
engine::Vector2 TouchSpot(engine::GameObject* target, engine::Camera* cam, engine::Vector2 ring) {
    if (!target->GetComponent<engine::RectTransform>()) return {};
    // Where the layout puts it, even in a frame where the target is switched off.
    std::optional<engine::Rect> box = engine::ScreenQueries::LaidOutRectOf(target);
    if (!box) return {};
    auto logical = [](float x, float y) {
        return Indicator::ScreenToLogical(engine::Vector3{x, y, 0});
    };
    engine::Vector2 pivot =
        Indicator::ScreenToLogical(Indicator::ScreenPoint(target->transform().position(), cam));
    engine::Vector2 low = logical(box->xMin(), box->yMin());
    engine::Vector2 high = logical(box->xMax(), box->yMax());
    engine::Vector2 size{high.x - low.x, high.y - low.y};
    if (size.x <= ring.x && size.y <= ring.y)
        return engine::Vector2{(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f} - pivot;
    // A quarter of the ring inside the corner on each side: a centred label ends well before.
    return engine::Vector2{high.x + ring.x * 0.25f, low.y - ring.y * 0.25f} - pivot;
}

}  // namespace

void FocusObject::SetData(const TutorialManager::Data& step) {
    gameObject()->SetActive(true);
    // A screen target sits above the popups; a world target's markers below them.
    engine::Transform& t = transform();
    PopupManager* popups = PopupManager::HasInstance() ? PopupManager::Instance() : nullptr;
    if (!step.targetCamera && popups && popups->uiTransform &&
        popups->uiTransform->transform().parent() == t.parent())
        t.SetSiblingIndex(std::max(popups->uiTransform->transform().GetSiblingIndex() - 1, 0));
    else
        t.SetAsLastSibling();
    Detach();
    waiting_ = true;
    StartCoroutine(Search(step, ++searchId_));
}

engine::Routine FocusObject::Search(TutorialManager::Data step, int searchId) {
    const double start = engine::Time::realtimeSinceStartup();
    for (;;) {
        if (searchId != searchId_) co_return;
        if (engine::GameObject* found = engine::FindObjectByPath(step.targetPath)) {
            SetTarget(step, found);
            co_return;
        }
        if (targetTimeout > 0 && engine::Time::realtimeSinceStartup() - start >= targetTimeout) {
            engine::Debug::LogError("TutorialManager: target " + step.targetPath +
                                    " not found after " + std::to_string(int(targetTimeout)) +
                                    " s; the step is skipped");
            waiting_ = false;
            gameObject()->SetActive(false);
            if (TutorialManager::HasInstance() && TutorialManager::Instance()->isTutorial)
                TutorialManager::Instance()->Next();
            co_return;
        }
        co_await engine::WaitForEndOfFrame();
    }
}

void FocusObject::SetTarget(const TutorialManager::Data& step, engine::GameObject* found) {
    gameObject()->SetActive(true);
    transform().SetAsLastSibling();
    // Our UI is overlay canvases, seen through no camera: a target on one is found in screen
    // pixels already. Anything else is a world object seen through the main camera.
    engine::Camera* cam = step.targetCamera                               ? step.targetCamera.get()
                          : found->GetComponentInParent<engine::Canvas>() ? nullptr
                                                                          : engine::Camera::main();
    TutorialManager* tutorial = TutorialManager::Instance();
    switch (step.interaction) {
        case InteractionType::ONE: {
            if (arrowIndicator) arrowIndicator->gameObject()->SetActive(false);
            if (touchIndicator) {
                if (!touchOffsetKept_) touchOffset_ = touchIndicator->offset;
                touchOffsetKept_ = true;
                touchTarget_ = found;
                touchCamera_ = cam;
                touchIndicator->offset = touchOffset_ + TouchSpot(found, cam, touchIndicator->size);
                touchIndicator->gameObject()->SetActive(true);
                touchIndicator->SetTarget(&found->transform(), cam);
            }
            std::vector<engine::GameObject*> targets{found};
            if (!step.targetpath2.empty())
                if (engine::GameObject* second = engine::FindObjectByPath(step.targetpath2))
                    targets.push_back(second);
            tutorial->AllDisableInteration(targets);
            TownManager* town = TownManager::HasInstance() ? TownManager::Instance() : nullptr;
            engine::Ref<FocusObject> self(this);
            for (engine::GameObject* target : targets) {
                if (auto* b = target->GetComponent<engine::Button>()) {
                    int id = b->onClick.AddListener([self] {
                        if (self) self->Complete();
                    });
                    listeners_.push_back({b, {}, id});
                    targetButton.emplace_back(b);
                    if (town) town->RemoveAllTargetCamera();
                }
                if (auto* fi = target->GetComponent<FieldInteractiveObject>()) {
                    int id = fi->AddEvent([self] {
                        if (self) self->Complete();
                    });
                    listeners_.push_back({{}, fi, id});
                    targetInteractive.emplace_back(fi);
                    if (town) town->SetTargetCamera(target);
                }
            }
            break;
        }
        case InteractionType::NONE:
            tutorial->AllDisableInteration();
            if (touchIndicator) touchIndicator->gameObject()->SetActive(false);
            if (arrowIndicator) {
                arrowIndicator->gameObject()->SetActive(true);
                arrowIndicator->SetTarget(&found->transform(), cam);
            }
            break;
        case InteractionType::ALL:
            break;
    }
}

void FocusObject::LateUpdate() {
    // A target laid out after it was found (a row the list sizes later) changes its rectangle.
    Indicator* touch = touchIndicator.get();
    engine::GameObject* target = touchTarget_.get();
    if (!waiting_ || !touch || !target || !touch->gameObject()->activeSelf()) return;
    touch->offset = touchOffset_ + TouchSpot(target, touchCamera_.get(), touch->size);
}

void FocusObject::Detach() {
    TownManager* town = TownManager::HasInstance() ? TownManager::Instance() : nullptr;
    for (Listener& l : listeners_) {
        if (l.button) l.button->onClick.RemoveListener(l.id);
        if (l.interactive) {
            l.interactive->RemoveEvent(l.id);
            if (town) town->RemoveTargetCamera(l.interactive->gameObject());
        }
    }
    listeners_.clear();
    touchTarget_ = nullptr;
    targetButton.clear();
    targetInteractive.clear();
}

void FocusObject::Complete() {
    // One tap ends the step; a second target's tap in the same frame finds nothing to end.
    if (!waiting_) return;
    waiting_ = false;
    ++searchId_;
    Detach();
    TutorialManager* tutorial = TutorialManager::Instance();
    tutorial->AllEnableInteration();
    gameObject()->SetActive(false);
    if (tutorial->isTutorial && !dontNext) tutorial->Next();
}

void FocusObject::OnDisable() {
    // Hidden by a WAIT_COMPLETE step or the end of the tutorial: the targets no longer end it.
    if (!waiting_) return;
    waiting_ = false;
    ++searchId_;
    Detach();
}

ENGINE_COMPONENT(FocusObject, "FocusObject", ENGINE_FIELD(FocusObject, arrowIndicator),
                 ENGINE_FIELD(FocusObject, touchIndicator),
                 ENGINE_FIELD(FocusObject, targetTimeout));

}  // namespace vosk
