#include "ui/Indicator.h"

#include <algorithm>

#include "game/GameManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "ui/GameUIManager.h"

namespace vosk {
namespace {

/// Logical units per pixel and half the logical screen: the game manager's when it has fixed
/// them, else the screen's own (tests without a game manager).
void ScreenRates(engine::Vector2& rate, engine::Vector2& half) {
    if (GameManager::HasInstance()) {
        const LogicalScreen& s = GameManager::Instance()->screen();
        if (s.currentScreen.x > 0 && s.currentScreen.y > 0) {
            rate = s.currentScreenRate;
            half = s.halfScreen;
            return;
        }
    }
    rate = engine::Screen::logicalPerPixel();
    half = engine::Screen::logicalSize() * 0.5f;
}

}  // namespace

void Indicator::SetTarget(engine::GameObject* target, engine::Camera* camera) {
    cam = camera;
    targetObj = target;
    tracking = true;
    PlaceOverTarget();
}

void Indicator::SetTarget(engine::Vector3 position, engine::Camera* camera) {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    targetObj.reset();
    targetPosition = position;
    cam = camera;
    tracking = true;
    PlaceOverTarget();
}

void Indicator::Close() {
    // A hidden marker is back in the pool already; a second return would hand it out twice.
    if (!gameObject()->activeSelf()) return;
    tracking = false;
    gameObject()->SetActive(false);
    GameUIManager* hud =
        GameManager::HasInstance() ? GameManager::Instance()->gameUIManager.get() : nullptr;
    if (hud) hud->PutIndicator(this);
}

void Indicator::LateUpdate() {
    // The follow camera moves in the late phase too; a marker placed before it this frame is at
    // most one frame behind, and only while the camera moves.
    if (targetObj) PlaceOverTarget();
}

void Indicator::PlaceOverTarget() {
    engine::Camera* camera = cam.get();
    if (!camera) return;
    engine::Vector3 world = targetObj ? targetObj->transform().position() : targetPosition;
    engine::Vector3 screen = camera->WorldToScreenPoint(world);
    CalculatePosition({screen.x, screen.y});
}

void Indicator::CalculatePosition(engine::Vector2 s) {
    engine::Vector2 rate, half;
    ScreenRates(rate, half);
    engine::Vector2 p{s.x * rate.x - half.x + offset.x, s.y * rate.y - half.y + offset.y};
    if (alwaysScreen) {
        engine::Vector2 h = size * 0.5f, m = half - screenSize;
        // Raised to the lower limit first, then lowered to the upper one.
        p.x = std::min(std::max(p.x, -(m.x - h.x)), m.x - h.x);
        p.y = std::min(std::max(p.y, -(m.y - h.y)), m.y - h.y);
    }
    // The root of the marker's hierarchy maps logical units from the screen's centre to the
    // world of the display.
    engine::Transform* root = transform().root();
    transform().SetPosition(root->TransformPoint({p.x, p.y, 0}));
    engine::Vector3 local = transform().localPosition();
    local.z = 0;
    transform().SetLocalPosition(local);
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
}

ENGINE_COMPONENT(Indicator, "Indicator", ENGINE_FIELD(Indicator, offset),
                 ENGINE_FIELD(Indicator, alwaysScreen), ENGINE_FIELD(Indicator, size),
                 ENGINE_FIELD(Indicator, screenSize));

}  // namespace vosk
