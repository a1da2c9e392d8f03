/*
 * Runs a bomb's fall and its explosion side by side: Update moves the picture while the Life
 * coroutine times the collider. Init starts Life, which sets `moveValue` to 0 and so wakes Update.
 * The collider's enabled flag is the only record of whether the bomb can kill.
 */
#include "battle/Bomb.h"

#include <algorithm>

#include "battle/BombManager.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "units/Character.h"

namespace vosk {

// Looked up on first use and then kept; a failed lookup is tried again on the next call.
engine::BoxCollider2D* Bomb::col() {
    if (!col_) col_ = GetComponent<engine::BoxCollider2D>();
    return col_.get();
}

bool Bomb::isLive() {
    engine::BoxCollider2D* c = col();
    return c && c->enabled();
}

void Bomb::Init(ObjectPooler<Bomb>* pool, engine::Vector3 position) {
    if (engine::BoxCollider2D* c = col()) c->SetEnabled(false);
    float scaleY = transform().localScale().y;
    // The picture is a child of the scaled bomb, so the height is divided by that scale: a
    // `downHeight` of 9 at scale 3 gives local 3, which the scale turns back into 9. A zero scale
    // skips the division.
    startPosition = engine::Vector3(0, scaleY != 0 ? downHeight / scaleY : downHeight, 0);
    targetPosition = position;
    if (UI2DSpriteAnimation* a = anim.get()) a->transform().SetLocalPosition(startPosition);
    transform().SetLocalPosition(position);
    gameObject()->SetActive(true);
    pooler = pool;
    life_ = StartCoroutine(Life());
}

void Bomb::Update() {
    // A value of 1 means landed or never started, so a resting bomb costs nothing.
    if (moveValue >= 1) return;
    moveValue += engine::Time::deltaTime() * moveSpeed;
    // Clamped so that the last step lands exactly on the ground: with `moveSpeed` 0.5 the picture
    // is at half height after one second and at zero after two.
    float t = std::clamp(moveValue, 0.f, 1.f);
    if (UI2DSpriteAnimation* a = anim.get())
        a->transform().SetLocalPosition(startPosition * (1 - t));
}

engine::Routine Bomb::Life() {
    moveValue = 0;
    co_await engine::WaitForSeconds(bombDelay);
    if (engine::BoxCollider2D* c = col()) c->SetEnabled(true);
    co_await engine::WaitForSeconds(bombDuration);
    if (engine::BoxCollider2D* c = col()) c->SetEnabled(false);
    gameObject()->SetActive(false);
    // The field forgets it and pools it; a bomb without its field goes back to the pool alone.
    if (engine::Transform* up = transform().parent())
        if (auto* field = up->gameObject()->GetComponent<BombManager>()) {
            // FinishBomb already pools the bomb, so returning here keeps it from being put back
            // twice.
            field->FinishBomb(this);
            co_return;
        }
    if (pooler) pooler->Put(this);
}

void Bomb::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!isLive() || !other) return;
    engine::GameObject* go = other->gameObject();
    if (!go->CompareTag("Player") && !go->CompareTag("Zombie")) return;
    // A tagged object without a Character is left alone.
    if (auto* unit = go->GetComponent<Character>()) unit->Dead(DamageType::NORMAL);
}

ENGINE_COMPONENT(Bomb, "Bomb", ENGINE_FIELD(Bomb, anim), ENGINE_FIELD(Bomb, downHeight),
                 ENGINE_FIELD(Bomb, moveSpeed), ENGINE_FIELD(Bomb, bombDelay),
                 ENGINE_FIELD(Bomb, bombDuration), ENGINE_FIELD(Bomb, fallPrefix),
                 ENGINE_FIELD(Bomb, bombPrefix), ENGINE_FIELD(Bomb, fallDuration));

}  // namespace vosk
