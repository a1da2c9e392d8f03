// Sections: the grid / battle / returning survivors / questions / registration.
#include "battle/DeployManager.h"

#include "battle/BattleManager.h"
#include "battle/DeployIndicator.h"
#include "battle/ObstacleManager.h"
#include "battle/SpawnId.h"
#include "battle/ZombieManager.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "game/CharacterManager.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "services/FBANManager.h"
#include "town/TownManager.h"
#include "ui/GameUIManager.h"
#include "ui/PopupDialogue.h"
#include "ui/PopupManager.h"
#include "ui/PopupShop.h"
#include "units/HPObject.h"

namespace vosk {
namespace {

// Without a battle manager, as when no battle is loaded, the answer is no.
bool BattleRuns() {
    return BattleManager::HasInstance() && BattleManager::Instance()->isStartGame;
}

bool TestBattle() {
    return GameManager::Instance()->IsCheat(Cheat::Type::TEST_BATTLE);
}

// The live health as a share, where 1 is full. A unit without an HP object counts as full, so it
// neither calls for a repair nor is picked by FillWeakest.
float HealthOf(const Character& unit) {
    HPObject* hp = unit.GetHPObj();
    return hp ? hp->GetHP() : 1.f;
}

/// The saved hit points of a placed unit (survivor or mechanic).
int SavedHp(const Character& unit) {
    // A survivor's points are in its roster entry, a mechanic's in its store entry. A unit with
    // neither reads as 1, which keeps it out of the dead and destroyed counts, since those look
    // for exactly 0.
    const Character::Data* d = unit.GetData();
    if (d && d->currentData) return d->currentData->currentHp;
    if (unit.obstacleData) return unit.obstacleData->currentHp;
    return 1;
}

}  // namespace

// --- The grid -----------------------------------------------------------------------------------

void DeployManager::SetBattleDeployFieldItem() {
    // One column more than the open ones is shown while any remain to be opened. With 3 open of 5,
    // each row gets 4 cells; with 5 open it gets 5. A test battle shows the full width whatever is
    // open. columnCount keeps the open number alone, and GetEmptyDeployNum relies on that.
    GameManager* gm = GameManager::Instance();
    columnCount = gm->GetCurrentDeployLineCount();
    int shown = TestBattle()                   ? columnMaxCount
                : columnCount < columnMaxCount ? columnCount + 1
                                               : columnCount;
    DeployFieldList* list = deployFieldList.get();
    if (!list) return;
    list->gameObject()->SetActive(true);
    // The old map goes first, or keys from a wider grid would still lead to cells that now show
    // something else. The new records are gathered row by row, as pointers to the game's own
    // entries, so the cells see changes made there.
    currentDeployFieldItems.clear();
    shownRecords_.clear();
    shownPlayer_ = gm->playerData;
    for (int row = 0; row < rowCount; ++row)
        for (int column = 0; column < shown; ++column)
            shownRecords_.push_back(&gm->GetBattleDeploy(Key(row, column)));
    list->UpdateList(shownRecords_);
    // The map is built after UpdateList because a cell's key comes from the record it was just
    // given. Rows without a record, or of another type, are left out, and Cell will not find them.
    for (auto* row : list->GetList())
        if (auto* cell = dynamic_cast<DeployFieldItem*>(row); cell && cell->data)
            currentDeployFieldItems[cell->data->id] = cell;
    UnFocusField();
}

// Outside a battle the mechanic bodies are given back to the pool before positions are reset;
// during one they stay, as they are fighting on the field. The cells stay in the map after the
// grid is hidden, so the battle and the counts below can still use them.
void DeployManager::CompleteDeploy() {
    if (DeployFieldList* list = deployFieldList.get()) list->gameObject()->SetActive(false);
    if (!BattleRuns())
        for (auto& [key, cell] : currentDeployFieldItems)
            if (cell && cell->data && cell->data->type == DeployType::MECHANIC)
                cell->HideObstacle();
    for (auto& [key, cell] : currentDeployFieldItems)
        if (cell) cell->ResetPosition();
}

void DeployManager::ClickDeployItem(const Character::Data& data) {
    DeployFieldItem* cell = currentFieldItem.get();
    if (!cell || !cell->data) return;
    // The key is copied because the record it is read from is the one about to be replaced. The
    // key goes into the survivor's own data as well as the grid's record, and CharacterReplace
    // later uses it to find the way back.
    const std::string key = cell->data->id;
    if (data.currentData) data.currentData->deploy = key;
    DeployData record(key);
    record.type = DeployType::CHARACTER;
    record.deployId = data.id;
    // The cell is given the entry kept by the game, not the local record, which is gone when this
    // method returns.
    DeployData& stored = GameManager::Instance()->SetBattleDeploy(key, record);
    if (DeployFieldItem* target = Cell(key)) target->SetData(&stored);
}

// Takes a changeable reference because the owned mechanic must itself remember its cell. Apart
// from that and the record's type, the steps are those for a survivor.
void DeployManager::ClickDeployItem(Obstacle::CurrentData& data) {
    DeployFieldItem* cell = currentFieldItem.get();
    if (!cell || !cell->data) return;
    const std::string key = cell->data->id;
    data.deploy = key;
    DeployData record(key);
    record.type = DeployType::MECHANIC;
    record.deployId = data.id;
    DeployData& stored = GameManager::Instance()->SetBattleDeploy(key, record);
    if (DeployFieldItem* target = Cell(key)) target->SetData(&stored);
}

// Stores a ready record under its own id, so unlike the two above it does not depend on
// currentFieldItem. A record of type NONE empties the cell, and the focus is dropped with it. The
// key is copied first in case the caller passes the stored entry itself.
void DeployManager::ClickDeployItem(DeployData& data) {
    if (data.type == DeployType::NONE) UnFocusField();
    const std::string key = data.id;
    DeployData& stored = GameManager::Instance()->SetBattleDeploy(key, data);
    if (DeployFieldItem* target = Cell(key)) target->SetData(&stored);
}

// Only the list's focus look is dropped here. currentFieldItem is left as it is, because
// DeployIndicator closes, and so comes through here, before it places the choice.
void DeployManager::UnFocusField() {
    if (DeployFieldList* list = deployFieldList.get()) list->Focus(false);
}

// Uses find so that asking for an unknown key adds no empty entry to the map. Callers must expect
// null, both for a key the grid does not show and for a cell that no longer exists.
DeployFieldItem* DeployManager::Cell(const std::string& key) const {
    auto it = currentDeployFieldItems.find(key);
    return it == currentDeployFieldItems.end() ? nullptr : it->second.get();
}

// --- Battle -------------------------------------------------------------------------------------

bool DeployManager::isBattleAvailable() {
    // Counts records, not bodies, and stops as soon as the need is met: with a need of 3, the
    // third survivor ends the loop. The message appears only on refusal, so asking has a visible
    // effect.
    int placed = 0;
    for (const auto& [key, cell] : currentDeployFieldItems)
        if (cell && cell->data && cell->data->type == DeployType::CHARACTER &&
            ++placed >= battleNeedSurvivor)
            return true;
    if (placed >= battleNeedSurvivor) return true;  // a need of 0 or less
    PopupManager::Instance()->MessageDialogue(
        TextFormat::Format(TextManager::Get("not_enough_battle_survivor"), battleNeedSurvivor));
    return false;
}

void DeployManager::CharactersBattleStart() {
    for (auto& [key, cell] : currentDeployFieldItems)
        if (cell) cell->BattleMode(true);
}

// Brings the health left after the fight into the saved data. The dead and destroyed counts read
// saved points, so before this they still describe the state at the last save.
void DeployManager::FinishBattle() {
    UpdateCharacterDatas();
}

void DeployManager::UpdateCharacterDatas() {
    for (auto& [key, cell] : currentDeployFieldItems)
        if (cell) cell->UpdateCharacter();
}

// Looks at live health, so one unit just below full is enough. An occupied cell whose unit has not
// been brought yet is passed over.
bool DeployManager::IsNeedRepair() {
    for (const auto& [key, cell] : currentDeployFieldItems) {
        if (!cell || !cell->data || cell->data->type == DeployType::NONE) continue;
        if (Character* unit = cell->GetCurrentCharacter(); unit && HealthOf(*unit) < 1) return true;
    }
    return false;
}

void DeployManager::Repair() {
    for (auto& [key, cell] : currentDeployFieldItems)
        if (cell) cell->Repair();
}

// Fills one unit of the given kind, the one with the lowest share of health. As the search starts
// at 1, full units are never picked: shares of 1, 0.4 and 0.4 give the first 0.4, and a field at
// full health gives false. Units that are not alive are skipped, so this does not revive.
bool DeployManager::FillWeakest(DeployType type) {
    Character* weakest = nullptr;
    float lowest = 1;
    for (const auto& [key, cell] : currentDeployFieldItems) {
        if (!cell || !cell->data || cell->data->type != type) continue;
        Character* unit = cell->GetCurrentCharacter();
        if (!unit || !unit->alive) continue;
        float hp = HealthOf(*unit);
        // Strictly lower only: the first found keeps a tie.
        if (hp < lowest) {
            lowest = hp;
            weakest = unit;
        }
    }
    if (!weakest) return false;
    if (HPObject* hp = weakest->GetHPObj()) hp->ChargeFull();
    return true;
}

bool DeployManager::AutoHeal() {
    return FillWeakest(DeployType::CHARACTER);
}

bool DeployManager::AutoRepair() {
    return FillWeakest(DeployType::MECHANIC);
}

// The need is checked before the kit, so a player with nothing to mend is not sent to the shop.
// The kit is spent only after a yes to the question.
void DeployManager::ClickRepair() {
    GameManager* gm = GameManager::Instance();
    PopupManager* popups = PopupManager::Instance();
    if (!IsNeedRepair()) {
        popups->MessageDialogue(TextManager::Get("no_need_recovery"));
        return;
    }
    if (gm->GetResource(Resource::Type::REPAIR_KIT) <= 0) {
        if (auto* notice = dynamic_cast<PopupDialogue*>(popups->Open("dialogue_bottom")))
            notice->SetData(TextFormat::Format(TextManager::Get("not_enough_resource"),
                                               TextManager::Get("repair_kit")),
                            [] { PopupShop::OpenAt("shop", PopupShop::Category::REPAIR); });
        return;
    }
    // The answer arrives later, when this manager may be gone, so the callback tests its reference
    // and fetches the game manager anew.
    engine::Ref<DeployManager> self(this);
    popups->Message(TextFormat::Format(TextManager::Get("recovery_desc"), 1), true,
                    [self](bool yes) {
                        if (!yes || !self) return;
                        GameManager* gm = GameManager::Instance();
                        // The stock is tested again by the spending itself, since it may have
                        // changed while the question was open. If the kit cannot be taken, nothing
                        // is repaired.
                        if (!gm->UseResource(Resource::Type::REPAIR_KIT, 1)) return;
                        PlayerData* p = gm->GetPlayerData();
                        GameUIManager* hud = gm->gameUIManager.get();
                        // The result the panel showed: the wave numbers read the same after a
                        // loss as after a first win.
                        FBANManager::Instance()->RepairDeploy(
                            p ? p->currentWaves : 0, hud && hud->battle().currentBattleClear);
                        // The battlefield is reset first, zombies and town barricade, and only
                        // where a battle exists.
                        if (BattleManager::HasInstance()) {
                            BattleManager* battle = BattleManager::Instance();
                            if (ZombieManager* zombies = battle->zombieManager.get())
                                zombies->Init();
                            battle->InitTownBarricade();
                        }
                        if (hud) hud->ShowTownUI(TownManager::Camera::DEPLOY);
                        // The store's mechanics are repaired first, then the units on the cells,
                        // and the grid is built last, so that its cells are set up from repaired
                        // records.
                        ObstacleManager::Instance()->Repair();
                        self->Repair();
                        self->SetBattleDeployFieldItem();
                        if (hud && p) hud->UpdateResourceUI(p);
                        if (TownManager::HasInstance()) TownManager::Instance()->SetRepairCamera();
                    });
}

// --- Returning survivors ------------------------------------------------------------------------

void DeployManager::CharacterReplace(const Character::Data& data) {
    // Puts a returning survivor back on the cell its data remembers. One that never stood on the
    // grid has an empty key and is left alone, and so is one whose old cell is now taken.
    if (!data.currentData) return;
    const std::string key = data.currentData->deploy;
    if (key.empty() || IsDeploy(key)) return;
    DeployData record(key);
    record.type = DeployType::CHARACTER;
    record.deployId = data.id;
    // The record is stored even when no cell for the key is shown; the unit then appears when the
    // grid is next built.
    DeployData& stored = GameManager::Instance()->SetBattleDeploy(key, record);
    if (DeployFieldItem* cell = Cell(key)) cell->SetData(&stored);
}

// --- Questions ----------------------------------------------------------------------------------

bool DeployManager::IsDeploy(const std::string& key) const {
    // A key the grid does not show counts as not deployed, the same as an empty cell.
    DeployFieldItem* cell = Cell(key);
    return cell && cell->data && cell->data->type != DeployType::NONE;
}

// The type has to match along with the number, because deployId refers to a survivor or to a
// mechanic depending on it.
bool DeployManager::IsDeploy(const std::string& key, DeployType type, int deployId) const {
    DeployFieldItem* cell = Cell(key);
    return cell && cell->data && cell->data->type == type && cell->data->deployId == deployId;
}

bool DeployManager::IsDeployCharacter(int id) {
    for (const auto& [key, cell] : currentDeployFieldItems)
        if (cell && cell->data && cell->data->type == DeployType::CHARACTER &&
            cell->data->deployId == id)
            return true;
    return false;
}

// Gives bodies, not records. A cell brings its unit only at the end of the frame, so right after a
// placement this list can be shorter than GetCharacterCount, which counts the records.
std::vector<Character*> DeployManager::GetCharacters() const {
    std::vector<Character*> units;
    for (const auto& [key, cell] : currentDeployFieldItems)
        if (cell && cell->data && cell->data->type == DeployType::CHARACTER)
            if (Character* unit = cell->GetCurrentCharacter()) units.push_back(unit);
    return units;
}

std::vector<Character*> DeployManager::GetMechanics() const {
    std::vector<Character*> units;
    for (const auto& [key, cell] : currentDeployFieldItems)
        if (cell && cell->data && cell->data->type == DeployType::MECHANIC)
            if (Character* unit = cell->GetCurrentCharacter()) units.push_back(unit);
    return units;
}

int DeployManager::GetCharacterCount() const {
    int n = 0;
    for (const auto& [key, cell] : currentDeployFieldItems)
        if (cell && cell->data && cell->data->type == DeployType::CHARACTER) ++n;
    return n;
}

// A grid record holds only the owned mechanic's id, so its kind is found in two steps: id to owned
// entry, then modelId to model. If either is missing, the cell is not counted.
int DeployManager::CountMechanics(Obstacle::Type type, bool destroyed) const {
    ObstacleManager* store = ObstacleManager::Instance();
    int n = 0;
    for (const auto& [key, cell] : currentDeployFieldItems) {
        if (!cell || !cell->data || cell->data->type != DeployType::MECHANIC) continue;
        const Obstacle::CurrentData* owned = store->GetCurrentData(cell->data->deployId);
        const Obstacle::ModelData* model = owned ? store->GetModelData(owned->modelId) : nullptr;
        if (!model || model->type != type) continue;
        // Destroyed means a body whose saved points are exactly 0. With two turrets on the grid,
        // one of them at 0, the turret count is 2 and the destroyed count 1.
        if (destroyed) {
            Character* unit = cell->GetCurrentCharacter();
            if (!unit || SavedHp(*unit) != 0) continue;
        }
        ++n;
    }
    return n;
}

int DeployManager::GetTurretCount() const {
    return CountMechanics(Obstacle::Type::TURRET, false);
}

int DeployManager::GetObstacleCount() const {
    return CountMechanics(Obstacle::Type::OBSTACLE, false);
}

// The survivor side of the same rule: saved points of 0 on a unit that stands on the field.
int DeployManager::GetDeadCharacterCount() const {
    int n = 0;
    for (const auto& [key, cell] : currentDeployFieldItems) {
        if (!cell || !cell->data || cell->data->type != DeployType::CHARACTER) continue;
        if (Character* unit = cell->GetCurrentCharacter(); unit && SavedHp(*unit) == 0) ++n;
    }
    return n;
}

int DeployManager::GetDestroyTurretCount() const {
    return CountMechanics(Obstacle::Type::TURRET, true);
}

int DeployManager::GetDestroyObstacleCount() const {
    return CountMechanics(Obstacle::Type::OBSTACLE, true);
}

// Survivors and mechanics both count here, and the first one found settles it.
bool DeployManager::IsDestroyedDeploy() const {
    for (const auto& [key, cell] : currentDeployFieldItems) {
        if (!cell || !cell->data || cell->data->type == DeployType::NONE) continue;
        if (Character* unit = cell->GetCurrentCharacter(); unit && SavedHp(*unit) == 0) return true;
    }
    return false;
}

// Searches the map it is given, not the shown cells. It goes row by row and stays within the open
// columns, so a locked cell is never offered. With 2 rows and 2 open columns, if only the first
// cell is taken, the answer is the second cell of the first row. A full grid gives no value.
std::optional<std::string> DeployManager::GetEmptyDeployNum(
    const std::map<std::string, DeployData>& current) const {
    for (int row = 0; row < rowCount; ++row)
        for (int column = 0; column < columnCount; ++column) {
            std::string key = Key(row, column);
            auto it = current.find(key);
            // A cell never used may have no entry at all, so a missing key counts as empty, just
            // like NONE.
            if (it == current.end() || it->second.type == DeployType::NONE) return key;
        }
    return std::nullopt;
}

// --- Registration -------------------------------------------------------------------------------

ENGINE_COMPONENT(DeployManager, "DeployManager", ENGINE_FIELD(DeployManager, deployFieldList),
                 ENGINE_FIELD(DeployManager, rowCount), ENGINE_FIELD(DeployManager, columnCount),
                 ENGINE_FIELD(DeployManager, columnMaxCount),
                 ENGINE_FIELD(DeployManager, battleNeedSurvivor));

// The constant exists so that the registration runs when the program starts; its value is not
// needed. The list's own cellSize is added to the fields that CustomList already provides.
[[maybe_unused]] static const bool kDeployFieldListRegistered =
    engine::RegisterComponent<DeployFieldList>(
        "DeployFieldList", CustomList<DeployData*>::Fields(
                               {engine::MakeField("cellSize", &DeployFieldList::cellSize)}));

}  // namespace vosk
