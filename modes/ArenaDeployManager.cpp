// Sections: the side / units / registration.
#include "modes/ArenaDeployManager.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "units/Weapon.h"

namespace vosk {

// --- The side -----------------------------------------------------------------------------------

int ArenaDeployManager::SetData(const PlayerArenaData& record) {
    data = record;
    // Must come before the map is emptied: Clear walks it to make each cell forget its unit.
    Clear();
    currentDeployFieldItems.clear();
    ArenaDeployFieldList* list = deployFieldList.get();
    if (!list) return 0;
    list->gameObject()->SetActive(true);

    // Row by row; the opponent's columns from the last to the first, so its grid mirrors ours.
    cells_.clear();
    // A negative count cast to size_t would ask for a huge block, hence the floor of 0; the loops
    // below do nothing for one.
    cells_.reserve(static_cast<size_t>(std::max(rowCount, 0) * std::max(columnCount, 0)));
    for (int row = 0; row < rowCount; ++row)
        for (int i = 0; i < columnCount; ++i) {
            const int column = left ? i : columnCount - 1 - i;
            DeployData cell(Key(row, column));
            auto stored = record.characterDatas.find(cell.id);
            // A stored entry marks the cell as a character's, but whether it yields a unit is
            // settled later, when SetCharacterData looks for the design row.
            if (stored != record.characterDatas.end()) {
                cell.type = DeployType::CHARACTER;
                cell.deployId = stored->second.id;
            }
            cells_.push_back(std::move(cell));
        }
    // Filled only once cells_ is complete: these pointers go to the list rows and CellIndex
    // compares them, so growing cells_ afterwards could leave them dangling.
    shown_.clear();
    for (DeployData& cell : cells_) shown_.push_back(&cell);
    list->UpdateList(shown_);

    // Counts only rows that carry a cell, so a spare row of the list takes up no place on the
    // field.
    int index = 0;
    for (auto* row : list->GetList()) {
        auto* cell = dynamic_cast<ArenaDeployFieldItem*>(row);
        if (!cell || !cell->data) continue;
        const int column = index % std::max(columnCount, 1),
                  line = index / std::max(columnCount, 1);
        ++index;
        // The cell is moved before its unit is spawned, because StandPosition reads the cell's
        // transform.
        cell->transform().SetLocalPosition(
            {column * list->cellSize.x, -line * list->cellSize.y, 0});
        if (cell->data->type == DeployType::CHARACTER)
            if (Character* unit =
                    cell->SetCharacterData(*this, record.characterDatas.at(cell->data->id)))
                units_.emplace_back(unit);
        currentDeployFieldItems[cell->data->id] = cell;
    }
    list->Focus(false);
    // The units really made, not the stored entries; a cell whose unit could not be made is left
    // out.
    return GetCharacterCount();
}

// Compares addresses and not keys, since both sides use the same keys, such as 0_0.
int ArenaDeployManager::CellIndex(const ArenaDeployFieldItem& cell) const {
    if (!cell.data) return -1;
    for (size_t i = 0; i < cells_.size(); ++i)
        if (&cells_[i] == cell.data) return static_cast<int>(i);
    return -1;
}

void ArenaDeployManager::CharactersBattleStart() {
    for (auto& [key, cell] : currentDeployFieldItems)
        if (cell) cell->BattleMode(true);
}

// --- Units --------------------------------------------------------------------------------------

Character* ArenaDeployManager::SpawnCharacter(const Character::Data& record,
                                              engine::Vector3 position) {
    engine::Transform* parent = charactersParent ? &charactersParent->transform() : &transform();
    Character* unit =
        characterPooler.Get(record.modelData.path, parent, engine::Vector3::one(), position);
    if (!unit) return nullptr;
    // Pooled units are used again, so callbacks from an earlier fight are dropped here.
    // ArenaManager therefore sets its own only after SetData has returned.
    unit->RemoveDeadEvents();
    unit->gameObject()->SetActive(true);
    unit->SetCharacterData(record);
    unit->Init();
    if (Weapon* weapon = unit->currentWeapon.get()) weapon->gameObject()->SetActive(false);
    return unit;
}

// Returns the units that still exist to the pool, without their dead events, so nothing reports to
// a fight that is over. The cells then forget their units; otherwise a pending HoldOnCell or a
// BattleMode call could act on a unit lying in the pool.
void ArenaDeployManager::Clear() {
    for (engine::Ref<Character>& unit : units_)
        if (Character* u = unit.get()) {
            u->RemoveDeadEvents();
            u->gameObject()->SetActive(false);
            characterPooler.Put(u);
        }
    units_.clear();
    for (auto& [key, cell] : currentDeployFieldItems)
        if (cell) cell->currentCharacter = nullptr;
}

// --- Registration -------------------------------------------------------------------------------

[[maybe_unused]] static const bool kArenaDeployFieldListRegistered =
    engine::RegisterComponent<ArenaDeployFieldList>(
        "ArenaDeployFieldList", CustomList<DeployData*>::Fields({engine::MakeField(
                                    "cellSize", &ArenaDeployFieldList::cellSize)}));

ENGINE_COMPONENT(ArenaDeployManager, "ArenaDeployManager", ENGINE_FIELD(ArenaDeployManager, left),
                 ENGINE_FIELD(ArenaDeployManager, rowCount),
                 ENGINE_FIELD(ArenaDeployManager, columnCount),
                 ENGINE_FIELD(ArenaDeployManager, deployFieldList),
                 ENGINE_FIELD(ArenaDeployManager, patrolTarget),
                 ENGINE_FIELD(ArenaDeployManager, charactersParent));

}  // namespace vosk
