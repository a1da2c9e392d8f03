/// One side of the arena battle: the grid of that side's stored deployment, `rowCount` rows by
/// `columnCount` columns keyed "row_column", each stored cell bringing one unit with its frozen
/// stats. The opponent's grid (left false) is mirrored: its columns run from the last to the
/// first in list order. Cells outside the grid are neither spawned nor counted. Main thread.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "foundation/CustomList.h"
#include "foundation/ObjectPooler.h"
#include "foundation/OrderedMap.h"
#include "game/DeployData.h"
#include "modes/ArenaDeployFieldItem.h"
#include "modes/PlayerArenaData.h"
#include "platform/core/Component.h"
#include "units/Character.h"

namespace engine {
class Collider2D;
}

namespace vosk {

/// The list view of one side's cells, laid out on the field in list order: x per column, y per
/// row (rows run downwards).
class ArenaDeployFieldList : public CustomList<DeployData*> {
public:
    engine::Vector2 cellSize{0.6f, 0.8f};
};

class ArenaDeployManager : public engine::Component {
public:
    // --- Settings -------------------------------------------------------------------------------
    /// The player's side (left) or the opponent's (right).
    bool left = true;
    int rowCount = 5;
    int columnCount = 4;
    engine::Ref<ArenaDeployFieldList> deployFieldList;
    /// What this side's units walk toward once the fight starts.
    engine::Ref<engine::Collider2D> patrolTarget;
    /// Where the units are placed; the side's own object when not set.
    engine::Ref<engine::GameObject> charactersParent;
    ObjectPooler<Character> characterPooler{"Prefabs/Battle/Character/"};

    // --- State ----------------------------------------------------------------------------------
    /// The record shown last.
    std::optional<PlayerArenaData> data;
    /// The cells by key, in list order.
    OrderedMap<std::string, engine::Ref<ArenaDeployFieldItem>> currentDeployFieldItems;

    /// Shows `record`: builds the cells and spawns a unit on every stored cell of the grid.
    /// Returns how many units it spawned.
    int SetData(const PlayerArenaData& record);
    /// Every cell's unit goes into battle mode.
    void CharactersBattleStart();
    /// A unit of the model's template from the side's pool at `position`, shown, set up from
    /// `data`, its weapon hidden; nullptr (logged by the pool) when the template is missing.
    Character* SpawnCharacter(const Character::Data& data, engine::Vector3 position);
    /// The units spawned by the last SetData, alive or not.
    const std::vector<engine::Ref<Character>>& GetCharacters() const { return units_; }
    int GetCharacterCount() const { return static_cast<int>(units_.size()); }
    /// The cell's place in list order; -1 for a cell of another side.
    int CellIndex(const ArenaDeployFieldItem& cell) const;
    /// The units go back to the side's pool (the next SetData takes them again).
    void Clear();

    /// "row_column".
    static std::string Key(int row, int column) {
        return std::to_string(row) + "_" + std::to_string(column);
    }

private:
    std::vector<DeployData> cells_;
    std::vector<DeployData*> shown_;
    std::vector<engine::Ref<Character>> units_;
};

}  // namespace vosk
