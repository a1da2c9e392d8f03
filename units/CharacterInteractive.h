/// Lets an explore unit work on the interactive map objects its body touches, one at a time in
/// order of touch: the first one is worked on; leaving it moves the work on to the next; with
/// none left the unit's weapon is unlocked again.
#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
struct Collision2D;
}

namespace vosk {

struct Character;
class ExploreInteractiveItem;

class CharacterInteractive : public engine::Component {
public:
    engine::Ref<Character> character;
    std::vector<engine::Ref<ExploreInteractiveItem>> currentInteractives;
    engine::Ref<ExploreInteractiveItem> currentInteract;
    engine::Coroutine actingCoroutine;

    void Awake() override;
    void OnCollisionEnter2D(const engine::Collision2D& c) override;
    void OnCollisionExit2D(const engine::Collision2D& c) override;

private:
    void Choose();
    void UnlockWeapon();
    engine::Routine Acting();
};

}  // namespace vosk
