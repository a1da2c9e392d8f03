/*
 * Holds three independent map components that share two small helpers. The obstacle reacts to
 * trigger events and counts time in a coroutine while the leader stays. The see-through sprite
 * measures its bounds once in Awake and tests the camera target against them each frame. The wall
 * compares its box with the drawn size each frame.
 */
#include "modes/ExploreMapProps.h"

#include <algorithm>

#include "modes/ExploreManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "units/UnitScene.h"

namespace vosk {

namespace {

// Matches by object name, so other crew members do not trigger props; a null collider counts as no
// match.
bool IsLeader(engine::Collider2D* other) {
    return other && other->gameObject()->name() == ExploreManager::LEADER;
}

// A Simple sprite's size comes from its pixels: 128 x 64 at 100 pixels per unit gives 1.28 x 0.64.
// Other draw modes, a missing sprite or a zero ratio use the renderer's own size.
engine::Vector2 DrawnSize(const engine::SpriteRenderer& r) {
    if (r.drawMode() != engine::SpriteDrawMode::Simple || !r.sprite()) return r.size();
    engine::Rect px = r.sprite()->rect();
    float ppu = r.sprite()->pixelsPerUnit();
    return ppu > 0 ? engine::Vector2{px.width / ppu, px.height / ppu} : r.size();
}

}  // namespace

// --- Obstacle ------------------------------------------------------------------------------------

void ExploreObstacleObject::OnTriggerEnter2D(engine::Collider2D* other) {
    if (isGet || !IsLeader(other)) return;
    onEnter = true;
    StartCoroutine(CheckGetItem());
}

void ExploreObstacleObject::OnTriggerExit2D(engine::Collider2D* other) {
    // Clearing the flag is what stops the wait: CheckGetItem sees it at its next loop test.
    if (IsLeader(other)) onEnter = false;
}

engine::Routine ExploreObstacleObject::CheckGetItem() {
    UnitScene* scene = UnitScene::Serving();
    engine::Ref<engine::Component> countdown =
        scene ? scene->ShowReloadMarker(&transform(), getDuration) : nullptr;
    // Time is local to each wait, so leaving after 1.5 of 2 seconds and coming back starts again
    // from 0.
    float waited = 0;
    while (onEnter && waited < getDuration) {
        co_await engine::WaitForEndOfFrame();
        waited += engine::Time::deltaTime();
    }
    // The serving scene is fetched again because it may have changed during the wait. The marker
    // closes whether the leader stayed or left.
    if (UnitScene* s = UnitScene::Serving(); s && countdown) s->CloseMarker(countdown.get());
    // `isGet` is tested again because another wait may have cleared the obstacle meanwhile.
    if (onEnter && !isGet) GetItem();
}

void ExploreObstacleObject::GetItem() {
    isGet = true;
    gameObject()->SetActive(false);
}

// --- See-through sprite --------------------------------------------------------------------------

void SpriteRendererTransparency::Awake() {
    sprite = GetComponent<engine::SpriteRenderer>();
    engine::SpriteRenderer* r = sprite.get();
    if (!r) return;
    engine::Vector3 at = transform().position();
    engine::Vector2 size = DrawnSize(*r);
    if (r->drawMode() != engine::SpriteDrawMode::Simple || !r->sprite()) {
        // These draw modes are taken as centred on the position: x = 10 with width 4 gives 8 to
        // 12.
        xMin = at.x - size.x / 2, xMax = at.x + size.x / 2;
        yMin = at.y - size.y / 2, yMax = at.y + size.y / 2;
        return;
    }
    // The mesh's corners from the pivot; the search starts at 0, so the position is inside.
    engine::Vector2 pivot = r->sprite()->normalizedPivot();
    // At x = 10 with width 4, a pivot of 0.25 gives 9 to 13. A pivot of -0.5 puts the mesh at 12
    // to 16, and the clamp to 0 widens that to 10 to 16.
    float left = -pivot.x * size.x, bottom = -pivot.y * size.y;
    xMin = at.x + std::min(0.f, left), xMax = at.x + std::max(0.f, left + size.x);
    yMin = at.y + std::min(0.f, bottom), yMax = at.y + std::max(0.f, bottom + size.y);
}

void SpriteRendererTransparency::Update() {
    engine::SpriteRenderer* r = sprite.get();
    if (!r || !ExploreManager::HasInstance()) return;
    engine::SpriteRenderer* target = ExploreManager::Instance()->GetTargetSpriteRenderer();
    bool behind = false;
    // A lower sorting order means the target is drawn behind this sprite. Only its position is
    // tested, not its extent.
    if (target && target->sortingOrder() < r->sortingOrder()) {
        engine::Vector3 p = target->transform().position();
        behind = xMin <= p.x && p.x <= xMax && yMin <= p.y && p.y <= yMax;
    }
    // The colour is written only when the state flips; leaving sets alpha to 1, not to an earlier
    // value.
    if (behind == isTransparency) return;
    engine::Color c = r->color();
    c.a = behind ? 0.5f : 1;
    r->SetColor(c);
    isTransparency = behind;
}

// --- Wall
// ------------------------------------------------------------------------------------------

void MapWallObject::Awake() {
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    boxCollider = GetComponent<engine::BoxCollider2D>();
    if (!boxCollider) boxCollider = gameObject()->AddComponent<engine::BoxCollider2D>();
}

void MapWallObject::Update() {
    engine::SpriteRenderer* r = spriteRenderer.get();
    engine::BoxCollider2D* box = boxCollider.get();
    if (!r || !box) return;
    engine::Vector2 size = DrawnSize(*r);
    engine::Vector2 want{size.x, size.y + colliderHeight};
    if (box->size == want) return;  // resizing rebuilds the shape: only on a change
    box->size = want;
    // Half the height keeps the bottom edge at the object's origin: drawn height 1 plus
    // `colliderHeight` 0.5 gives a box from 0 to 1.5, centred at 0.75.
    box->offset = {0, want.y / 2};
}

ENGINE_COMPONENT(ExploreObstacleObject, "ExploreObstacleObject",
                 ENGINE_FIELD(ExploreObstacleObject, getDuration));
// No fields are registered, since Awake works out the bounds from the sprite.
ENGINE_COMPONENT(SpriteRendererTransparency, "SpriteRendererTransparency");
ENGINE_COMPONENT(MapWallObject, "MapWallObject", ENGINE_FIELD(MapWallObject, colliderHeight));

}  // namespace vosk
