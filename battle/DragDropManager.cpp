/*
 * Runs a kit drag by polling. StartDragResource marks the units that may take the kit and sets
 * isDrag; Update then casts at the finger each frame, and the DragItemEventListener it hits calls
 * back into CharacterOverDragResource if its unit qualifies. When no touch is left,
 * EndDragResource undoes the marks and spends the kit on the focused unit.
 * currentDragOverCharacter is the link between these steps: whatever it holds at the release gets
 * the kit.
 */
#include "battle/DragDropManager.h"

#include "battle/BattleManager.h"
#include "battle/DeployManager.h"
#include "battle/DragDropButton.h"
#include "battle/DragItemEventListener.h"
#include "foundation/ShownScene.h"
#include "game/GameManager.h"
#include "modes/ExploreManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEventData.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "town/TownManager.h"
#include "ui/GameUIManager.h"
#include "units/Character.h"
#include "units/HPObject.h"

namespace vosk {
namespace {

// Only the first touch steers the drag; further fingers don't move it, though they do keep it
// alive, since the release waits for a touch count of zero.
engine::Vector2 PointerPosition() {
    if (engine::Input::touchCount() > 0) return engine::Input::GetTouch(0).position;
    return engine::Input::mousePosition();
}

}  // namespace

void DragDropManager::Awake() {
    Singleton::Awake();
    // Only an unset mask is filled in, so a value set in the scene survives.
    if (hitLayer == 0) hitLayer = engine::LayerMask::GetMask({"PlayerItem"});
}

void DragDropManager::ShowStick(bool show) {
    if (!GameManager::HasInstance()) return;
    if (GameUIManager* hud = GameManager::Instance()->gameUIManager.get())
        if (engine::GameObject* stick = hud->town().joystick.get()) stick->SetActive(show);
}

void DragDropManager::StartDragResource(DragDropButton* button, Resource::Type type) {
    bool town = ShownScene::Get() == SceneId::TOWN;
    if (town) {
        if (TownManager::HasInstance()) TownManager::Instance()->PausePan(true);
    } else {
        ShowStick(false);
    }
    currentDragResource = type;
    dragButton = button;
    std::vector<Character*> targets;
    // Mechanic kits go to the placed mechanics in whichever scene is shown. Health kits go to the
    // placed survivors in the town and to the explorers elsewhere, or to nobody when there is no
    // ExploreManager.
    if (type == Resource::Type::MECHANIC_KIT)
        targets = DeployManager::Instance()->GetMechanics();
    else if (type == Resource::Type::HP_KIT)
        targets = town
                      ? DeployManager::Instance()->GetCharacters()
                      : (ExploreManager::HasInstance() ? ExploreManager::Instance()->GetCharacters()
                                                       : std::vector<Character*>{});
    if (type == Resource::Type::MECHANIC_KIT || type == Resource::Type::HP_KIT) {
        currentDragTargetCharacters.clear();
        for (Character* unit : targets) {
            if (!unit) continue;
            unit->ItemReady(true);
            unit->ItemFocus(false);
            // Kept as Refs because a unit may be destroyed during the drag; it then reads as null
            // at the release and is skipped.
            currentDragTargetCharacters.emplace_back(unit);
        }
    }
    isDrag = true;
}

void DragDropManager::Update() {
    if (!isDrag) return;
    if (engine::Input::touchCount() == 0) {
        isDrag = false;
        // The cool-down restarts only when a kit was really spent, and dragButton must still be
        // set at this point, so it is cleared afterwards.
        if (EndDragResource())
            if (DragDropButton* b = dragButton.get()) b->StartCool();
        dragButton = nullptr;
        return;
    }
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    engine::Vector2 screen = PointerPosition();
    engine::Vector3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    // The direction is zero, so the ray tests the one point under the finger.
    engine::RaycastHit2D hit =
        engine::Physics2D::Raycast({world.x, world.y}, {0, 0}, 100, hitLayer);
    if (hit)
        if (auto* target = hit.collider->GetComponent<DragItemEventListener>()) {
            // The target decides whether its unit takes the focus, and a refusal changes nothing:
            // sliding from a hurt unit straight onto a healthy one leaves the focus on the first.
            engine::PointerEventData over;
            over.position = screen;
            target->OnPointerEnter(over);
            return;
        }
    // Reached when the finger is over nothing, or over a collider that has no drop target.
    if (Character* focused = currentDragOverCharacter.get()) focused->ItemFocus(false);
    currentDragOverCharacter = nullptr;
}

void DragDropManager::CharacterOverDragResource(Character* character) {
    // The old focus goes off before the new one goes on. The order matters because the same unit
    // arrives here on each frame of hovering and must end up focused.
    if (Character* focused = currentDragOverCharacter.get()) focused->ItemFocus(false);
    currentDragOverCharacter = character;
    if (character) character->ItemFocus(true);
}

bool DragDropManager::EndDragResource() {
    bool town = ShownScene::Get() == SceneId::TOWN;
    if (town) {
        if (TownManager::HasInstance()) TownManager::Instance()->PausePan(false);
    } else {
        ShowStick(true);
    }
    // Only the marks are taken back here; currentDragOverCharacter stays set, because the spending
    // below still needs it.
    for (auto& ref : currentDragTargetCharacters)
        if (Character* unit = ref.get()) unit->ItemReady(false);
    currentDragTargetCharacters.clear();

    bool used = false;
    Character* unit = currentDragOverCharacter.get();
    // UseResource comes last in the chain because it takes the kit: without a focused unit or a
    // resource type it is never reached, and if it fails nothing is healed.
    if (unit && currentDragResource != Resource::Type::NONE && GameManager::HasInstance() &&
        GameManager::Instance()->UseResource(currentDragResource, 1)) {
        if (ShownScene::Get() == SceneId::EXPLORE && ExploreManager::HasInstance())
            ExploreManager::Instance()->HealCharacter(unit);
        else if (BattleManager::HasInstance())
            BattleManager::Instance()->HealCharacter(unit);
        // Follows the scene's own handling, so the unit's health display is charged full in either
        // case.
        if (HPObject* hp = unit->GetHPObj()) hp->ChargeFull();
        used = true;
    }
    currentDragOverCharacter = nullptr;
    currentDragResource = Resource::Type::NONE;
    return used;
}

ENGINE_COMPONENT(DragDropManager, "DragDropManager");

}  // namespace vosk
