/*
 * Moves a shot in a straight line and turns its contacts into damage, explosion and knockback.
 * Each Shoot overload arms the projectile and hands a velocity to Launch, which starts the flight;
 * LateUpdate then takes it through the flight_ states. Contacts go to Hit, which hides the bullet,
 * and that makes LateUpdate end the flight. A contact, the flight's end and the explosion's event
 * all finish in Complete, where complete and completePending_ let one call per shot through.
 */
#include "units/Projectile.h"

#include <cmath>

#include "foundation/ObjectPooler.h"
#include "foundation/ShownScene.h"
#include "foundation/Targeting.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "units/CharacterMove.h"
#include "units/ExplosionObject.h"
#include "units/HPObject.h"
#include "units/UnitScene.h"
#include "units/Weapon.h"

namespace vosk {

constexpr float kDegToRad = 0.017453292f;

// --- Shots ---------------------------------------------------------------------------------------

void Projectile::Awake() {
    // With an explosion the shot ends when the blast reports its completion, since contacts do not
    // complete it then.
    if (explosionObj)
        explosionObj->completeEvent.AddListener([this](ExplosionObject*) { Complete(); }, this);
}

void Projectile::Arm(int shotDamage, bool cri) {
    complete = false;
    completePending_ = false;
    isCri = cri;
    damage = shotDamage;
    gameObject()->SetActive(true);
    if (bulletObj) bulletObj->SetActive(true);
    if (explosionObj) explosionObj->Cancel();
}

void Projectile::Launch(engine::Vector3 velocity, float angle) {
    flyMove = velocity;
    transform().SetRotation(angle);
    // Back to NONE first: under an inactive parent Fly is not called, and no old flight may go on
    // with the new velocity.
    StopFlight();
    if (gameObject()->activeInHierarchy()) Fly();
}

void Projectile::Shoot(HPObject* target, int shotDamage, bool cri) {
    Arm(shotDamage, cri);
    if (!target) return;
    // Toward the middle of the target's body, at full speed, for the flight's life time.
    const engine::Vector3 at = transform().position();
    const engine::Vector3 to = target->GetCenterPosition();
    engine::Vector2 d{to.x - at.x, to.y - at.y};
    const float len = d.magnitude();
    const float angle = Targeting::GetAngle(engine::Vector2(at), engine::Vector2(to));
    // Offset (3, 4) at speed 10 has len 5 and gives velocity (6, 8). A zero offset skips the
    // division and leaves the shot standing.
    if (len > 0) d = d * (speed / len);
    Launch({d.x, d.y, flyMove.z}, angle);
}

float Projectile::EvaluateInputValue(float v) {
    if (v == 0) return 0;
    const float m = std::min(std::fabs(v), 1.f);
    return v < 0 ? -m : m;
}

void Projectile::Shoot(engine::Vector3 from, engine::Vector3 to, int shotDamage, bool cri) {
    Arm(shotDamage, cri);
    engine::Vector2 d{to.x - from.x, to.y - from.y};
    const float len = d.magnitude();
    // Only offsets longer than 1 are cut to unit length; a shorter one flies slower: (0.3, 0.4) at
    // speed 10 gives (3, 4), which is 5 units per second.
    if (len > 1) d = d * (1 / len);
    Launch({EvaluateInputValue(d.x) * speed, EvaluateInputValue(d.y) * speed, flyMove.z},
           Targeting::GetAngle(engine::Vector2(from), engine::Vector2(to)));
}

void Projectile::Shoot(float angle, int shotDamage, bool cri) {
    Arm(shotDamage, cri);
    const float a = angle * kDegToRad;
    Launch({std::cos(a) * speed, std::sin(a) * speed, flyMove.z}, angle);
}

void Projectile::Fly() {
    flightTime_ = 0;
    flight_ = Flight::FLYING;
    LateUpdate();
}

void Projectile::Step() {
    const float dt = engine::Time::deltaTime();
    transform().SetPosition(transform().position() + flyMove * dt);
    flightTime_ += dt;
}

// The flight, at the end of every frame: a step while live, within its life time and while its
// bullet shows; once over, a completion one frame later unless its explosion went off, which
// then completes it.
void Projectile::LateUpdate() {
    switch (flight_) {
        case Flight::NONE:
            return;
        case Flight::FLYING:
            // The time is checked before the step, so the last one may pass lifeDuration: with
            // 0.05 and frames of 0.02 s there are three steps, ending at 0.06.
            if (!complete && flightTime_ < lifeDuration &&
                (!bulletObj || bulletObj->activeSelf())) {
                Step();
                return;
            }
            // A splash hit has set complete itself, so it finishes here in the same frame, without
            // the lingering one.
            if (completePending_) {
                flight_ = Flight::NONE;
                Complete();
                return;
            }
            flight_ = Flight::LINGERING;
            return;
        case Flight::LINGERING:
            flight_ = Flight::NONE;
            // An explosion still showing calls Complete through its completeEvent; completing here
            // would cancel it.
            if (!explosionObj || !explosionObj->gameObject()->activeSelf()) Complete();
            return;
    }
}

void Projectile::OnDisable() {
    flight_ = Flight::NONE;
}

// --- Contacts and hits ---------------------------------------------------------------------------

void Projectile::OnTriggerEnter2D(engine::Collider2D* other) {
    if (complete && !splashDamage) return;
    if (complete && !completePending_) return;  // pooled already: nothing of it is left to strike
    if (HPObject* figure = other->gameObject()->GetComponent<HPObject>()) Hit(figure);
    if (explosionObj) return;
    if (splashDamage) {
        // The rest of this step's contacts are struck too; the flight ends it at the frame's end.
        complete = true;
        completePending_ = true;
        // No flight is running, so no LateUpdate would come to finish the pending completion.
        if (flight_ == Flight::NONE) Complete();
        return;
    }
    Complete();
}

void Projectile::Hit(HPObject* enemy) {
    if (bulletObj) bulletObj->SetActive(false);
    // The critical result also goes to the explosion, so the blast carries the same damage as the
    // hit.
    const int dealt = isCri ? HPObject::CriticalDamage(damage) : damage;
    // Damage may run code that destroys the projectile or the struck figure; the two handles tell
    // afterwards which is still there.
    engine::Ref<Projectile> self(this);
    const engine::Vector3 from = transform().position();
    engine::Ref<HPObject> struck(enemy);
    enemy->Damage(dealt, damageType, isCri);
    if (isCri && struck) Weapon::ShowCriticalMarker(struck.get(), from);
    if (!self) return;
    if (explosionObj) explosionObj->Explosion(dealt);
    if (forceDuration > 0 && force > 0 && struck)
        if (CharacterMove* move = struck->GetComponent<CharacterMove>())
            move->Force(flyMove * force, forceDuration);
}

void Projectile::Complete() {
    if (complete && !completePending_) return;
    // Set before OnComplete and Cancel, so a Complete called again from either returns at the
    // guard above.
    complete = true;
    completePending_ = false;
    StopFlight();
    OnComplete();
    // A blast still running belongs to this shot: it must not complete the next one.
    if (explosionObj) explosionObj->Cancel();
    gameObject()->SetActive(false);
    if (!pooled) return;
    if (UnitScene* scene = UnitScene::Serving()) scene->ReturnProjectile(this);
}

ENGINE_COMPONENT(Projectile, "Projectile", ENGINE_FIELD(Projectile, speed),
                 ENGINE_FIELD(Projectile, lifeDuration), ENGINE_FIELD(Projectile, force),
                 ENGINE_FIELD(Projectile, forceDuration), ENGINE_FIELD(Projectile, splashDamage),
                 ENGINE_FIELD(Projectile, damageType), ENGINE_FIELD(Projectile, explosionObj),
                 ENGINE_FIELD(Projectile, bulletObj), ENGINE_FIELD(Projectile, pooled));

}  // namespace vosk
