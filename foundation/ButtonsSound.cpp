/*
 * Picks and plays a button's sound on pointer down, through the shared SoundManager.
 */
#include "foundation/ButtonsSound.h"

#include <random>

#include "foundation/SoundManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace vosk {

void ButtonsSound::OnPointerDown(engine::PointerEventData&) {
    if (!button) button = GetComponent<engine::Button>();
    if (button && button->IsInteractable()) PlaySound();
}

void ButtonsSound::PlaySound() {
    if (clip.empty()) {
        SoundManager::Instance()->PlayClick();
        return;
    }
    // Seeded once, on the first draw, and shared by all buttons.
    static std::mt19937 rng{std::random_device{}()};
    // Both bounds are inclusive: three clips give 0 to 2. An empty list has returned above, as its
    // size minus 1 would wrap.
    std::uniform_int_distribution<size_t> pick(0, clip.size() - 1);
    SoundManager::Instance()->PlayEffect(nullptr, clip[pick(rng)], 1, false);
}

ENGINE_COMPONENT(ButtonsSound, "ButtonsSound", ENGINE_FIELD(ButtonsSound, clip),
                 ENGINE_FIELD(ButtonsSound, button));

}  // namespace vosk
