/*
 * Keeps a list of the touched objects and runs one coroutine on its first entry. Collision enter
 * and exit edit the list and then call Choose, which picks the entry and starts Acting over.
 * Acting waits for the object's own check, unlocks the weapon and tells the object that the work
 * is complete.
 */
#include "units/CharacterInteractive.h"

#include <algorithm>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "units/Character.h"
#include "units/ExploreInteractiveItem.h"
#include "units/Weapon.h"

namespace vosk {

void CharacterInteractive::Awake() {
    if (!character) character = GetComponent<Character>();
}

void CharacterInteractive::OnCollisionEnter2D(const engine::Collision2D& c) {
    auto* item = c.gameObject ? c.gameObject->GetComponent<ExploreInteractiveItem>() : nullptr;
    if (!item) return;
    // Each enter adds an entry, even for an item already listed, and each exit removes one, so
    // enters and exits must pair up.
    currentInteractives.emplace_back(item);
    Choose();
}

void CharacterInteractive::OnCollisionExit2D(const engine::Collision2D& c) {
    auto* item = c.gameObject ? c.gameObject->GetComponent<ExploreInteractiveItem>() : nullptr;
    if (!item) return;
    auto it = std::find_if(currentInteractives.begin(), currentInteractives.end(),
                           [item](const auto& r) { return r.get() == item; });
    if (it == currentInteractives.end()) return;
    currentInteractives.erase(it);
    Choose();
}

void CharacterInteractive::UnlockWeapon() {
    if (character && character->currentWeapon) character->currentWeapon->IsLock(false);
}

void CharacterInteractive::Choose() {
    // Objects destroyed meanwhile sent their exits; a stale handle is dropped all the same.
    std::erase_if(currentInteractives, [](const auto& r) { return !r; });
    if (currentInteractives.empty()) {
        currentInteract = nullptr;
        UnlockWeapon();
        return;
    }
    currentInteract = currentInteractives.front();
    // The work starts over on every list change, even when the first entry stays the same;
    // stopping the old run keeps two from working at once.
    if (actingCoroutine) StopCoroutine(actingCoroutine);
    actingCoroutine = {};
    if (gameObject()->activeInHierarchy()) actingCoroutine = StartCoroutine(Acting());
}

engine::Routine CharacterInteractive::Acting() {
    co_await engine::WaitForEndOfFrame();
    if (ExploreInteractiveItem* item = currentInteract.get()) co_await item->CheckInteracting();
    UnlockWeapon();
    // Read again because the current object may have changed or gone during the wait.
    if (ExploreInteractiveItem* item = currentInteract.get()) item->CompleteActing();
    actingCoroutine = {};
}

ENGINE_COMPONENT(CharacterInteractive, "CharacterInteractive");

}  // namespace vosk
