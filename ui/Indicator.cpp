// Sections: logical screen / placement / lifetime and closing / flights / settings.
#include "ui/Indicator.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "foundation/DevLog.h"
#include "foundation/Targeting.h"
#include "game/GameManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Time.h"
#include "platform/motion/Tweens.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "ui/GameUIManager.h"
#include "ui/PopupManager.h"

namespace vosk {

// --- Logical screen ---------------------------------------------------------------------------

namespace {

struct LogicalScreenView {
    engine::Vector2 rate, half;
};

/// The game manager's logical screen; the engine's own measure where there is no game manager
/// (both are the 640 x 1136 reference stretched to the screen's aspect).
LogicalScreenView Logical() {
    if (GameManager::HasInstance()) {
        const LogicalScreen& s = GameManager::Instance()->screen();
        if (s.currentScreenRate.x > 0 && s.currentScreenRate.y > 0)
            return {s.currentScreenRate, s.halfScreen};
    }
    return {engine::Screen::logicalPerPixel(), engine::Screen::logicalSize() * 0.5f};
}

std::string Format(engine::Vector3 v) {
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return s.str();
}

}  // namespace

engine::Vector3 Indicator::ScreenPoint(engine::Vector3 world, const engine::Camera* cam) {
    // An overlay canvas has no camera: its world space is screen pixels.
    return cam ? cam->WorldToScreenPoint(world) : world;
}

engine::Vector2 Indicator::LogicalHalf() {
    return Logical().half;
}

engine::Vector2 Indicator::ScreenToLogical(engine::Vector3 s) {
    LogicalScreenView l = Logical();
    return engine::Vector2{s.x * l.rate.x, s.y * l.rate.y} - l.half;
}

// --- Placement --------------------------------------------------------------------------------

void Indicator::SetTarget(engine::Transform* target, engine::Camera* camera) {
    cam = camera;
    targetObj = target ? target->gameObject() : nullptr;
    if (PopupManager::HasInstance()) {
        PopupManager* popups = PopupManager::Instance();
        if (transform().parent() == &popups->transform()) {
            engine::GameObject* ui = popups->uiTransform.get();
            // Seen by the main camera the marker lies under the popups; by another camera (the
            // tutorial's) above them.
            if (camera == engine::Camera::main() && ui)
                transform().SetSiblingIndex(std::max(0, ui->transform().GetSiblingIndex() - 1));
            else
                transform().SetAsLastSibling();
        }
    }
    PlaceFromTarget();
}

void Indicator::SetTarget(engine::Vector3 position, engine::Camera* camera) {
    gameObject()->SetActive(true);
    targetObj = nullptr;
    targetPosition = position;
    SetTarget(static_cast<engine::Transform*>(nullptr), camera);
}

void Indicator::SetOffset(engine::Vector3 v) {
    offset = {v.x, v.y};
}

void Indicator::PlaceFromTarget() {
    engine::GameObject* target = targetObj.get();
    engine::Vector3 world = target ? target->transform().position() : targetPosition;
    CalculatePosition(ScreenPoint(world, cam.get()));
}

void Indicator::CalculatePosition(engine::Vector3 s) {
    if (isDebug) {
        if (engine::GameObject* target = targetObj.get())
            DevLog::Log("CalculatePosition   " + Format(target->transform().position()) + "//" +
                        Format(s));
        else
            DevLog::Log("CalculatePosition  " + Format(s));
    }
    const engine::Vector2 logical = ScreenToLogical(s);
    engine::Vector2 p = logical + OffsetFor(logical);
    engine::Vector2 at = p;
    if (alwaysScreen) {
        engine::Vector2 h = size * 0.5f;
        engine::Vector2 m = Logical().half - screenSize;
        // Raised to the lower limit first, then lowered to the upper one.
        at.x = std::min(std::max(p.x, -(m.x - h.x)), m.x - h.x);
        at.y = std::min(std::max(p.y, -(m.y - h.y)), m.y - h.y);
    }
    PlaceLogical(at);
    if (isRotate) {
        if (at.x != p.x || at.y != p.y) {
            // Held at the edge: a marker drawn pointing down turns to point at the target.
            transform().SetLocalRotation(Targeting::GetAngle(at, p) + 90.f);
        } else {
            transform().SetLocalRotation(0);
        }
    }
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
}

void Indicator::PlaceLogical(engine::Vector2 logical) {
    // The UI root maps logical units to world units by its scale, from its own position (an
    // overlay canvas stands at the screen centre).
    engine::Transform* root = transform().root();
    engine::Vector3 rp = root->position();
    engine::Vector3 rs = root->localScale();
    transform().SetPosition({rp.x + logical.x * rs.x, rp.y + logical.y * rs.y, 0});
    engine::Vector3 local = transform().localPosition();
    transform().SetLocalPosition({local.x, local.y, 0});
}

engine::Vector3 Indicator::UIPoint(engine::Transform& t, const engine::Camera* camera) {
    PlaceLogical(ScreenToLogical(ScreenPoint(t.position(), camera)));
    return transform().localPosition();
}

engine::Routine Indicator::Tracking() {
    while (tracking && gameObject()->activeInHierarchy()) {
        co_await engine::WaitForEndOfFrame();
        if (!tracking) co_return;
        PlaceFromTarget();
    }
}

void Indicator::LateUpdate() {
    // After the per-frame hooks, so a camera that follows in its late hook has moved already.
    if (targetObj) PlaceFromTarget();
}

// --- Lifetime and closing ---------------------------------------------------------------------

void Indicator::OnEnable() {
    if (lifeTime > 0) StartLifeTime(lifeTime);
}

void Indicator::OnDisable() {
    tracking = false;
}

void Indicator::StartLifeTime(float seconds) {
    StopCoroutine(lifeRoutine_);
    lifeRoutine_ = StartCoroutine(LifeTime(seconds));
}

engine::Routine Indicator::LifeTime(float seconds) {
    float elapsed = 0;
    for (;;) {
        co_await engine::WaitForEndOfFrame();
        elapsed += engine::Time::deltaTime();
        if (elapsed >= seconds) {
            lifeRoutine_ = {};
            Close();
            co_return;
        }
    }
}

void Indicator::Close() {
    // A flight closed before it landed still delivers what it carried.
    FinishFlight();
    tracking = false;
    gameObject()->SetActive(false);
    GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    if (GameUIManager* hud = gm ? gm->gameUIManager.get() : nullptr) hud->PutIndicator(this);
}

// --- Flights ----------------------------------------------------------------------------------

void Indicator::BeginFlight(std::function<void()> arrival) {
    // A flight's work never stays empty, so IsFlying tells a flight under way.
    arrival_ = arrival ? std::move(arrival) : [] {};
}

void Indicator::FinishFlight() {
    // No stale tween may move this marker once it is back in the pool and taken again.
    engine::Tweens::Kill(gameObject());
    if (!arrival_) return;
    std::function<void()> arrival = std::move(arrival_);
    arrival_ = {};
    arrival();
}

void Indicator::Arrive() {
    FinishFlight();
    Close();
}

// --- Settings ---------------------------------------------------------------------------------

ENGINE_COMPONENT(Indicator, "Indicator", ENGINE_FIELD(Indicator, alwaysScreen),
                 ENGINE_FIELD(Indicator, lifeTime), ENGINE_FIELD(Indicator, size),
                 ENGINE_FIELD(Indicator, offset), ENGINE_FIELD(Indicator, isRotate),
                 ENGINE_FIELD(Indicator, screenSize), ENGINE_FIELD(Indicator, isDebug));

}  // namespace vosk
