/// The scene's kit drag: from the press on a kit button until no finger touches the screen, the
/// units that can take the kit carry drop targets; every frame a ray at the finger finds the
/// target under it, and the living hurt unit there takes the focus (leaving for empty ground
/// drops it). Releasing with a unit in focus spends one kit, heals or repairs the unit to full
/// and restarts the button's cool-down; otherwise nothing is spent. One drag at a time: a second
/// press replaces the first. In the town the camera pan pauses during a drag, elsewhere the
/// on-screen stick hides.
#pragma once
#include <cstdint>
#include <vector>

#include "foundation/Singleton.h"
#include "platform/core/Object.h"
#include "town/Resource.h"

namespace vosk {

struct Character;
class DragDropButton;

class DragDropManager : public Singleton<DragDropManager> {
public:
    Resource::Type currentDragResource = Resource::Type::NONE;
    std::vector<engine::Ref<Character>> currentDragTargetCharacters;
    engine::Ref<Character> currentDragOverCharacter;
    engine::Ref<DragDropButton> dragButton;
    bool isDrag = false;
    /// The layers of the drop targets (setting; "PlayerItem" when unset).
    uint32_t hitLayer = 0;

    virtual void StartDragResource(DragDropButton* button, Resource::Type type);
    /// The release: true when a kit was spent on the focused unit.
    virtual bool EndDragResource();
    /// Moves the focus to `character`; nullptr drops it.
    void CharacterOverDragResource(Character* character);

    void Awake() override;
    void Update() override;

private:
    void ShowStick(bool show);
};

}  // namespace vosk
