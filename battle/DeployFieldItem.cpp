// Sections: set-up / bringing the unit / tap / battle and repair / registration.
#include "battle/DeployFieldItem.h"

#include <algorithm>

#include "battle/BuyDeployLineIndicator.h"
#include "battle/DeployIndicator.h"
#include "battle/DeployManager.h"
#include "battle/ObstacleManager.h"
#include "battle/SpawnId.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "game/CharacterManager.h"
#include "game/GameHud.h"
#include "game/GameManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "town/BuildingManager.h"
#include "town/FieldInteractiveObject.h"
#include "town/TownManager.h"
#include "ui/GameUIManager.h"
#include "ui/PopupDialogue.h"
#include "ui/PopupManager.h"
#include "units/CharacterPatrol.h"
#include "units/HPObject.h"

namespace vosk {
namespace {

// The answer to a tap on a locked cell; without a dialogue of the expected class it does nothing.
void UnlockNotice() {
    auto* notice = dynamic_cast<PopupDialogue*>(PopupManager::Instance()->Open("dialogue_bottom"));
    if (notice)
        notice->SetData(TextFormat::Format(TextManager::Get("deploy_line_unlock_condition"),
                                           GameManager::Instance()->NextUnlockDeployLineHQLevel()));
}

/// Stops the unit's patrol, stands it at `at` and makes that point its patrol area.
void StandAt(Character& unit, engine::Vector3 at) {
    // Stopped before the move, so that a running patrol does not lead the unit away from its new
    // place.
    if (CharacterPatrol* patrol = unit.patrol.get()) patrol->StopPatrol();
    unit.transform().SetPosition(at);
    if (CharacterPatrol* patrol = unit.patrol.get())
        patrol->SetPatrolArea(engine::Vector2(at.x, at.y));
}

}  // namespace

void DeployFieldItem::Awake() {
    // A tap on the cell's field object is the row's tap.
    if (auto* tap = GetComponent<FieldInteractiveObject>()) {
        // The handler holds a Ref and tests it, so a tap after this cell is destroyed is ignored.
        engine::Ref<DeployFieldItem> self(this);
        tap->AddEvent([self] {
            if (self) self->ClickItem();
        });
    }
}

// --- Set-up -------------------------------------------------------------------------------------

bool DeployFieldItem::IsOpen() const {
    // The cover object's active flag is itself the lock state, written by SetData; a cell without
    // a cover counts as open.
    return !(unfocusObj && unfocusObj->activeSelf());
}

// World position shared by placing, repair and reset, so a unit returns to the same spot each
// time.
engine::Vector3 DeployFieldItem::StandPosition() const {
    return transform().position() + objectOffset;
}

// Binds the row, then places the cell, sets its lock and marker, and schedules its unit. It can be
// called again for the same row: a held unit or marker is reused, not doubled.
void DeployFieldItem::SetData(DeployData* const& d) {
    ListItem::SetData(d);
    if (!d) return;
    // The grid is hidden: nothing to show or bring.
    DeployManager* grid = DeployManager::HasInstance() ? DeployManager::Instance() : nullptr;
    DeployFieldList* list = grid ? grid->deployFieldList.get() : nullptr;
    if (list && !list->gameObject()->activeInHierarchy()) return;
    if (list)
        transform().SetLocalPosition({d->column * list->cellSize.x, -d->row * list->cellSize.y, 0});

    GameManager* gm = GameManager::Instance();
    // A line is a column, counted from 0: with two lines unlocked, columns 0 and 1 are open and
    // column 2 still needs a count of 3. The battle test cheat opens all of them.
    bool open =
        gm->IsCheat(Cheat::Type::TEST_BATTLE) || gm->GetCurrentDeployLineCount() >= d->column + 1;
    if (unfocusObj) unfocusObj->SetActive(!open);
    if (normalObj) normalObj->SetActive(open);
    // Only row 0 carries the marker, so a locked column shows one and not one per cell.
    if (!open && d->row == 0)
        ShowLineMarker();
    else if (lineMarker_ && lineMarker_->gameObject()->activeSelf())
        lineMarker_->Close();  // the line opened since
    gameObject()->SetName(d->id);

    // An emptied row just forgets its unit; whoever emptied it has to send the unit away.
    if (d->type == DeployType::NONE) {
        currentCharacter = nullptr;
        return;
    }
    // Replaces a bring that is still waiting, so several SetData calls in one frame bring the unit
    // once.
    StopCoroutine(bringRoutine_);
    bringRoutine_ = StartCoroutine(BringAtFrameEnd());
}

void DeployFieldItem::ShowLineMarker() {
    GameUIManager* hud = Hud();
    if (!hud) return;
    // One marker per locked cell: the one it already holds while the display still has it out.
    bool held = lineMarker_ && std::find(hud->markers().currentIndicators.begin(),
                                         hud->markers().currentIndicators.end(),
                                         lineMarker_) != hud->markers().currentIndicators.end();
    // The display's list decides, not the reference alone: a marker no longer listed there is
    // replaced by a newly requested one, which may be null.
    if (!held)
        lineMarker_ = dynamic_cast<BuyDeployLineIndicator*>(hud->GetIndicator("buy_deploy_line"));
    BuyDeployLineIndicator* marker = lineMarker_.get();
    if (!marker) return;
    // Target and text are set for a reused marker too, since the required level may have changed.
    marker->SetTarget(&transform(), engine::Camera::main());
    marker->SetData(BuildingManager::Instance()->GetName(Building::Type::HQ) + " Lv." +
                    std::to_string(GameManager::Instance()->NextUnlockDeployLineHQLevel()));
}

// --- Bringing the unit --------------------------------------------------------------------------

engine::Routine DeployFieldItem::BringAtFrameEnd() {
    // By the end of the frame later changes to the row have landed, so the unit is set up from its
    // final state.
    co_await engine::WaitForEndOfFrame();
    BringUnit();
}

// Fills the cell according to the row's kind: a mechanic comes from the obstacle store, a survivor
// is the town's existing unit moved here. When a record or unit cannot be found it returns early
// and leaves `currentCharacter` as it was.
void DeployFieldItem::BringUnit() {
    // Checked again because the row can be emptied between SetData and the end of the frame.
    if (!data || data->type == DeployType::NONE) {
        currentCharacter = nullptr;
        return;
    }
    if (data->type == DeployType::MECHANIC) {
        ObstacleManager* store = ObstacleManager::Instance();
        Obstacle::CurrentData* owned = store->GetCurrentData(data->deployId);
        // The row names the owned obstacle, and that in turn names its model, so both lookups must
        // succeed.
        const Obstacle::ModelData* model = owned ? store->GetModelData(owned->modelId) : nullptr;
        if (!owned || !model) return;
        // A unit already held is set up again; asking the store each time would take out another
        // obstacle on every refresh.
        Character* unit =
            currentCharacter ? currentCharacter.get() : store->GetObstacle(model->path);
        if (!unit) return;
        unit->gameObject()->SetActive(true);
        unit->transform().SetPosition(StandPosition());
        // The record is assigned before Init, as for survivors and pigs, so that Init runs on a
        // unit that has its data.
        unit->SetCharacterData(Character::Data(*model, owned));
        unit->obstacleData = owned;
        unit->SetID(SpawnId::Make(SpawnId::kMechanic, owned->id));
        unit->Init();
        unit->BattleMode(false);
        currentCharacter = unit;
        return;
    }
    // A survivor: its own town unit comes to the cell.
    Character* unit = TownManager::HasInstance()
                          ? TownManager::Instance()->GetCharacter(data->deployId)
                          : nullptr;
    if (!unit) return;
    unit->gameObject()->SetActive(true);
    StandAt(*unit, StandPosition());
    unit->SetCharacterData(CharacterManager::Instance()->GetCharacterData(data->deployId));
    unit->Init();
    unit->BattleMode(false);
    currentCharacter = unit;
    // Battle mode is off, yet `isBattle` is true for a placed survivor: the two are separate
    // states. Repair sets them in the same order.
    unit->isBattle = true;
}

// --- Tap ----------------------------------------------------------------------------------------

void DeployFieldItem::ClickItem() {
    if (!data) return;
    if (!IsOpen()) {
        UnlockNotice();
        return;
    }
    SendScrollFocus();
    DeployManager* grid = DeployManager::Instance();
    if (data->type == DeployType::NONE) {
        if (GameUIManager* hud = Hud())
            if (auto* panel =
                    dynamic_cast<DeployIndicator*>(hud->GetIndicator("deploy_indicator"))) {
                // Tells the grid which cell the panel is for; it is set only once the panel
                // exists, so a failed request leaves the previous value.
                grid->currentFieldItem = this;
                panel->SetTarget(&transform(), engine::Camera::main());
            }
        return;
    }
    // This choice needs the old kind, so the row is cleared only after the unit has been sent
    // away.
    if (data->type == DeployType::MECHANIC) {
        if (Character* unit = currentCharacter.get())
            ObstacleManager::Instance()->RemoveDeploy(unit);
    } else {
        // The survivor keeps its remembered cell for its next return.
        if (TownManager::HasInstance()) TownManager::Instance()->PatrolCharacter(data->deployId);
    }
    // Cleared before the grid is told, so ClickDeployItem sees an empty row; `deployId` still
    // names the former unit.
    data->type = DeployType::NONE;
    grid->ClickDeployItem(*data);
    currentCharacter = nullptr;
}

// --- Battle and repair --------------------------------------------------------------------------

void DeployFieldItem::BattleMode(bool isBattle) {
    if (Character* unit = currentCharacter.get()) unit->BattleMode(isBattle);
}

// Hands the unit's current record to the manager for its kind: survivors to CharacterManager,
// mechanics to ObstacleManager. A cell without a unit, row or record is skipped.
void DeployFieldItem::UpdateCharacter() {
    Character* unit = currentCharacter.get();
    if (!unit || !data || !unit->GetData()) return;
    if (data->type == DeployType::CHARACTER)
        CharacterManager::Instance()->UpdateData(*unit->GetData());
    else if (data->type == DeployType::MECHANIC)
        ObstacleManager::Instance()->UpdateData(*unit->GetData());
}

// Returns the unit to its cell at full health and out of battle mode; an empty cell is skipped.
void DeployFieldItem::Repair() {
    Character* unit = currentCharacter.get();
    if (!unit) return;
    unit->transform().SetPosition(StandPosition());
    if (HPObject* hp = unit->GetHPObj()) hp->ChargeFull();
    unit->BattleMode(false);
    unit->isBattle = true;
    // Comes last, after the refill, so that the record is handed over as the repair leaves it.
    UpdateCharacter();
}

// The kind is not checked, so call this only on mechanic cells: whatever unit is held goes to the
// obstacle store. The row stays deployed, and with the reference cleared the next BringUnit
// fetches an obstacle again.
void DeployFieldItem::HideObstacle() {
    if (Character* unit = currentCharacter.get()) {
        ObstacleManager::Instance()->PutObstacle(unit);
        currentCharacter = nullptr;
    }
}

// Puts a survivor back on its cell; mechanics are not moved, and an empty row drops its reference.
void DeployFieldItem::ResetPosition() {
    if (!data) return;
    if (data->type == DeployType::NONE) {
        currentCharacter = nullptr;
        return;
    }
    Character* unit = currentCharacter.get();
    if (data->type != DeployType::CHARACTER || !unit) return;
    StandAt(*unit, StandPosition());
    // StandAt stopped the patrol, so it is started again here, provided its object is active. Its
    // area is now the single standing point, which keeps the survivor at the cell.
    if (CharacterPatrol* patrol = unit->patrol.get();
        patrol && patrol->gameObject()->activeInHierarchy())
        patrol->StartPatrol();
}

// --- Registration -------------------------------------------------------------------------------

[[maybe_unused]] static const bool kDeployFieldItemRegistered =
    engine::RegisterComponent<DeployFieldItem>(
        "DeployFieldItem",
        ListItem<DeployData*>::Fields(
            {engine::MakeField("normalObj", &DeployFieldItem::normalObj),
             engine::MakeField("unfocusObj", &DeployFieldItem::unfocusObj),
             engine::MakeField("objectOffset", &DeployFieldItem::objectOffset)}));

}  // namespace vosk
