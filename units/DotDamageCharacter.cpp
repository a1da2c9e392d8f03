/*
 * Runs one Hurt coroutine for each figure in contact, with `damageMap` as the record of who is
 * being counted. Trigger and collision callbacks share Enter and Exit, so the area works with
 * either kind of collider. Enter adds the entry before the first hit; Exit, a count that finds its
 * figure gone, and OnDisable remove it.
 */
#include "units/DotDamageCharacter.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "units/HPObject.h"

namespace vosk {

void DotDamageCharacter::Enter(engine::Collider2D* other) {
    HPObject* figure = other->gameObject()->GetComponent<HPObject>();
    // A figure already in the map keeps its running count, so a second contact does not double the
    // hits.
    if (!figure || damageMap.count(figure)) return;
    damageMap.emplace(figure, engine::Coroutine{});  // counted as inside during the first hit
    engine::Coroutine c = StartCoroutine(Hurt(figure));
    // The first step may already have ended the count (a dead figure) and removed the entry.
    auto it = damageMap.find(figure);
    // An empty handle means no count is running; keeping its entry would block the figure's next
    // entry.
    if (it != damageMap.end()) {
        if (c)
            it->second = c;
        else
            damageMap.erase(it);
    }
}

void DotDamageCharacter::Exit(engine::Collider2D* other) {
    HPObject* figure = other->gameObject()->GetComponent<HPObject>();
    if (!figure) return;
    auto it = damageMap.find(figure);
    if (it == damageMap.end()) return;
    // The handle is copied out because erasing the entry invalidates `it`.
    engine::Coroutine c = it->second;
    damageMap.erase(it);
    if (c) StopCoroutine(c);
}

engine::Routine DotDamageCharacter::Hurt(HPObject* figure) {
    // The reference tells whether the figure still exists; the raw pointer then serves only as the
    // map key.
    engine::Ref<HPObject> target(figure);
    for (;;) {
        if (!target || !target->alive || !target->gameObject()->activeInHierarchy()) {
            damageMap.erase(figure);
            co_return;
        }
        target->Damage(damage);
        if (selfDamage && selfHP) selfHP->Damage(damage);
        // With `damageTime` 0.5 and `damage` 3, a figure that stays 1.2 seconds is hit at about 0,
        // 0.5 and 1 second, 9 in total.
        co_await engine::WaitForSeconds(damageTime);
    }
}

void DotDamageCharacter::OnDisable() {
    // The engine stops the counts with the object; the figures start anew when it is back.
    damageMap.clear();
}

void DotDamageCharacter::OnTriggerEnter2D(engine::Collider2D* other) {
    Enter(other);
}
void DotDamageCharacter::OnTriggerExit2D(engine::Collider2D* other) {
    Exit(other);
}
void DotDamageCharacter::OnCollisionEnter2D(const engine::Collision2D& c) {
    Enter(c.collider);
}
void DotDamageCharacter::OnCollisionExit2D(const engine::Collision2D& c) {
    Exit(c.collider);
}

ENGINE_COMPONENT(DotDamageCharacter, "DotDamageCharacter",
                 ENGINE_FIELD(DotDamageCharacter, selfDamage),
                 ENGINE_FIELD(DotDamageCharacter, selfHP), ENGINE_FIELD(DotDamageCharacter, damage),
                 ENGINE_FIELD(DotDamageCharacter, damageTime));

}  // namespace vosk
