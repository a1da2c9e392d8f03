/*
 * Shows one deployment cell from its record and registers the cell and its list as components.
 * SetData sets both the shown and the hidden state, so a cell can be filled again with another
 * record.
 */
#include "modes/ArenaPopupDeployItem.h"

#include "foundation/UI2DSpriteAnimation.h"
#include "game/CharacterManager.h"
#include "platform/core/ComponentType.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace vosk {

void ArenaPopupDeployItem::Awake() {
    if (engine::Button* b = button.get()) b->onClick.AddListener([this] { ClickItem(); });
}

void ArenaPopupDeployItem::SetData(const Character::ArenaData& d) {
    ListItem::SetData(d);
    // An id of 0 or less is an empty cell.
    const bool occupied = d.id > 0;
    if (UI2DSpriteAnimation* a = characterAni.get()) {
        a->gameObject()->SetActive(occupied);
        if (occupied) {
            const auto* frames = CharacterManager::Instance()->GetAnimationSprites(d.id);
            // A kind without frames gets an empty set, so the frames of the cell's former kind do
            // not stay. The index goes back to 0 because the old one could lie past the end of a
            // shorter set.
            a->frames = frames ? *frames : std::vector<engine::SpritePtr>{};
            a->frameIndex = 0;
            a->Play();
        }
    }
    if (engine::Text* t = levelText.get()) {
        t->gameObject()->SetActive(occupied);
        t->SetText("Lv." + std::to_string(d.level));
    }
}

// Setting this constant is what registers the component; its value is not read.
[[maybe_unused]] static const bool kArenaPopupDeployListRegistered =
    engine::RegisterComponent<ArenaPopupDeployList>("ArenaPopupDeployList",
                                                    CustomList<Character::ArenaData>::Fields());
[[maybe_unused]] static const bool kArenaPopupDeployItemRegistered =
    engine::RegisterComponent<ArenaPopupDeployItem>(
        "ArenaPopupDeployItem",
        ListItem<Character::ArenaData>::Fields({ENGINE_FIELD(ArenaPopupDeployItem, characterAni),
                                                ENGINE_FIELD(ArenaPopupDeployItem, levelText),
                                                ENGINE_FIELD(ArenaPopupDeployItem, button)}));

}  // namespace vosk
