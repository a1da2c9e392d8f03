/*
 * Turns one cell of a side's grid into a standing unit: the design row found by the stored id is
 * joined with the cell's frozen stats, the side spawns the unit, and the cell gives it its target,
 * facing, layer and ID. The side's cell list must be built first, since the ID comes from the
 * cell's index in it. A coroutine pins the unit to its place at the end of the frame, and
 * BattleMode later reaches it through currentCharacter.
 */
#include "modes/ArenaDeployFieldItem.h"

#include "battle/SpawnId.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "modes/ArenaDeployManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "units/CharacterPatrol.h"

namespace vosk {
namespace {

// Null without a game manager, without design data or for an unknown id; SetCharacterData then
// makes no unit. The result points into the design data, so it is used at once and not kept.
const Character::ModelData* DesignRow(int id) {
    if (!GameManager::HasInstance()) return nullptr;
    const std::shared_ptr<GameData>& design = GameManager::Instance()->gameData;
    if (!design) return nullptr;
    for (const Character::ModelData& m : design->characterDatas)
        if (m.id == id) return &m;
    return nullptr;
}

}  // namespace

void ArenaDeployFieldItem::HideMarkers() {
    if (normalObj) normalObj->SetActive(false);
    if (unfocusObj) unfocusObj->SetActive(false);
}

void ArenaDeployFieldItem::SetData(DeployData* const& d) {
    ListItem::SetData(d);
    HideMarkers();
    // Only the reference is dropped; the side's Clear has put the unit back in its pool before the
    // list is refilled.
    currentCharacter = nullptr;
    if (d) gameObject()->SetName(d->id);
}

engine::Vector3 ArenaDeployFieldItem::StandPosition() const {
    return transform().position() + objectOffset;
}

Character* ArenaDeployFieldItem::SetCharacterData(ArenaDeployManager& side,
                                                  const Character::ArenaData& cell) {
    HideMarkers();
    currentCharacter = nullptr;
    const Character::ModelData* model = DesignRow(cell.id);
    if (!model) return nullptr;
    // The stored stats, no saved entry: the unit starts at full health.
    const Character::Data record(*model, cell);
    Character* unit = side.SpawnCharacter(record, StandPosition());
    if (!unit) return nullptr;
    unit->SetPatrolTarget(side.patrolTarget.get());
    unit->direction = side.left ? FaceDirection::RIGHT : FaceDirection::LEFT;
    if (CharacterPatrol* patrol = unit->patrol.get()) patrol->StopPatrol();
    // Repeats the set-up SpawnCharacter did, now with the target and facing in place.
    unit->SetCharacterData(record);
    unit->Init();
    unit->BattleMode(false);
    unit->SetLayer(side.left);
    // Filed by side and ID in every target map: one ID per cell of the side.
    unit->SetID(SpawnId::Make(SpawnId::kSurvivor, side.CellIndex(*this) + 1));
    currentCharacter = unit;
    StopCoroutine(holdRoutine_);
    holdRoutine_ = StartCoroutine(HoldOnCell());
    return unit;
}

engine::Routine ArenaDeployFieldItem::HoldOnCell() {
    co_await engine::WaitForEndOfFrame();
    // The cell may have been cleared or refilled since the routine started, which leaves no unit
    // to hold.
    Character* unit = currentCharacter.get();
    if (!unit) co_return;
    const engine::Vector3 at = StandPosition();
    unit->transform().SetPosition(at);
    unit->SetPatrolArea(engine::Rect(at.x, at.y, 0, 0));
    if (CharacterPatrol* patrol = unit->patrol.get()) patrol->StopPatrol();
}

void ArenaDeployFieldItem::BattleMode(bool on) {
    if (Character* unit = currentCharacter.get()) unit->BattleMode(on);
}

// The value is never read; initialising it registers the component.
[[maybe_unused]] static const bool kArenaDeployFieldItemRegistered =
    engine::RegisterComponent<ArenaDeployFieldItem>(
        "ArenaDeployFieldItem",
        ListItem<DeployData*>::Fields(
            {engine::MakeField("normalObj", &ArenaDeployFieldItem::normalObj),
             engine::MakeField("unfocusObj", &ArenaDeployFieldItem::unfocusObj),
             engine::MakeField("objectOffset", &ArenaDeployFieldItem::objectOffset)}));

}  // namespace vosk
