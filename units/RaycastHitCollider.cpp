/*
 * Shapes a polygon trigger to what the unit can see, and swaps the area collider to suit the
 * scene. KeepSceneArea is the static entry that finds or adds the component; OnEnable then
 * resolves polygon and body and reads the ray settings, and FixedUpdate calls Rebuild. Rebuild
 * casts the fan from the body's centre and writes one outline point per ray, reusing directions
 * and hit storage until hitNum changes.
 */
#include "units/RaycastHitCollider.h"

#include <cmath>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Log.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "units/Character.h"
#include "units/UnitRules.h"

namespace vosk {

RaycastHitCollider::RaycastHitCollider() : hitLayer(engine::LayerMask::GetMask({"Wall"})) {}

engine::Vector2 RaycastHitCollider::RayDirection(int i, int n) {
    // Single precision throughout, as the fan has always been cast.
    const float a = (360.f / static_cast<float>(n)) * static_cast<float>(i) * 0.017453292f;
    // Sine goes to x and cosine to y, so angle 0 is up: with n = 16, i = 4 gives 90 degrees and
    // the direction (1, 0).
    return {std::sin(a), std::cos(a)};
}

bool RaycastHitCollider::KeepSceneArea(engine::GameObject& go, bool explore,
                                       engine::Ref<engine::CircleCollider2D>& circle,
                                       engine::Ref<RaycastHitCollider>& area) {
    if (explore) {
        if (auto* c = circle ? circle.get() : go.GetComponent<engine::CircleCollider2D>()) {
            c->SetEnabled(false);
            engine::Destroy(c);
        }
        circle = nullptr;
        if (!area) area = go.GetComponent<RaycastHitCollider>();
        if (area) return false;
        // The area needs a polygon to reshape; an object without one gets it here.
        if (!go.GetComponent<engine::PolygonCollider2D>())
            go.AddComponent<engine::PolygonCollider2D>()->isTrigger = true;
        // Added after the polygon, which the new area's OnEnable looks up on the same object.
        area = go.AddComponent<RaycastHitCollider>();
        return true;
    }
    if (auto* sight = area ? area.get() : go.GetComponent<RaycastHitCollider>()) {
        sight->SetEnabled(false);
        engine::Destroy(sight);
    }
    area = nullptr;
    // The loop can end only if GetComponent stops finding a component once Destroy was called on
    // it; each pass must meet another polygon.
    for (auto* p = go.GetComponent<engine::PolygonCollider2D>(); p;
         p = go.GetComponent<engine::PolygonCollider2D>()) {
        p->SetEnabled(false);
        engine::Destroy(p);
    }
    if (!circle) circle = go.GetComponent<engine::CircleCollider2D>();
    if (circle) return false;
    auto* made = go.AddComponent<engine::CircleCollider2D>();
    made->isTrigger = true;
    circle = made;
    return true;
}

void RaycastHitCollider::OnEnable() {
    if (!hitCollider) hitCollider = GetComponent<engine::PolygonCollider2D>();
    if (!bodyCollider)
        if (Character* unit = GetComponentInParent<Character>())
            bodyCollider = unit->GetComponent<engine::Collider2D>();
    if (engine::PolygonCollider2D* polygon = hitCollider.get()) {
        polygon->isTrigger = true;
        polygon->SetEnabled(true);
    }
    // Read on enabling only, so a changed setting reaches a running area when it is next enabled;
    // without settings the present values stay.
    if (const auto hit = UnitRules::Current().ExploreHitSettings()) {
        hitLayer = hit->layerMask;
        hitNum = hit->count;
    }
}

void RaycastHitCollider::OnDisable() {
    if (engine::PolygonCollider2D* polygon = hitCollider.get()) polygon->SetEnabled(false);
}

void RaycastHitCollider::FixedUpdate() {
    Rebuild();
}

void RaycastHitCollider::Rebuild() {
    engine::PolygonCollider2D* polygon = hitCollider.get();
    const engine::Collider2D* body = bodyCollider.get();
    if (!polygon || !body) return;
    std::vector<engine::Vector2>& points = polygon->points;
    // Too few rays or no reach would make a sliver or a point: no area at all instead.
    if (hitNum < 3 || !(radius > 0)) {
        // Cleared, not left alone, so an outline from an earlier step stops catching bodies.
        points.clear();
        return;
    }
    const engine::Vector3 c = body->bounds().center;
    const engine::Vector2 origin{c.x, c.y};
    const engine::Transform& own = transform();
    const auto n = static_cast<size_t>(hitNum);
    points.resize(n);
    // Directions depend on the count alone and are in world space, so moving or turning the unit
    // needs no new ones; hits_ is sized along with them.
    if (dirsFor_ != hitNum) {
        dirs_.resize(n);
        for (int i = 0; i < hitNum; ++i) dirs_[static_cast<size_t>(i)] = RayDirection(i, hitNum);
        hits_.resize(n);
        dirsFor_ = hitNum;
    }
    engine::Physics2D::RaycastFan(origin, dirs_, radius, hitLayer, hits_);
    // One inverse for the whole outline (what InverseTransformPoint works out for each point).
    const engine::Affine2D toLocal = own.worldToLocal();
    // The outline is seen whole from the rays' origin: the polygon splits it from there.
    polygon->fanCentre = toLocal.Apply(origin) - polygon->offset;
    for (int i = 0; i < hitNum; ++i) {
        const engine::Vector2 dir = dirs_[static_cast<size_t>(i)];
        const engine::RaycastHit2D& hit = hits_[static_cast<size_t>(i)];
        // With radius 5 a free ray along (1, 0) from (2, 3) ends at (7, 3); a wall met at x = 4
        // ends it at (4, 3).
        const engine::Vector2 end = hit ? hit.point : origin + dir * radius;
        // The outline is stored relative to the polygon's offset, so that is taken off here: local
        // (3, 1) with offset (1, 0) is stored as (2, 1).
        points[static_cast<size_t>(i)] = toLocal.Apply(end) - polygon->offset;
        if (isDebug)
            engine::Debug::Log("RaycastHitCollider ray " + std::to_string(i) + " to (" +
                               std::to_string(end.x) + ", " + std::to_string(end.y) + ")");
    }
}

ENGINE_COMPONENT(RaycastHitCollider, "RaycastHitCollider",
                 ENGINE_FIELD(RaycastHitCollider, isDebug),
                 ENGINE_FIELD(RaycastHitCollider, bodyCollider),
                 ENGINE_FIELD(RaycastHitCollider, hitCollider),
                 ENGINE_FIELD(RaycastHitCollider, radius),
                 ENGINE_FIELD(RaycastHitCollider, hitLayer),
                 ENGINE_FIELD(RaycastHitCollider, hitNum));

}  // namespace vosk
