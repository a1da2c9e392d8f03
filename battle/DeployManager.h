/// The deploy grid of the wave battle: `rowCount` rows by the lines the headquarters has opened
/// (plus one locked line that shows what the next level opens), each cell keyed "row_column" and
/// holding a deck record of the player (a survivor, an owned mechanic or nothing). It places and
/// removes units, tells whether a battle may start, switches the placed units between deploy and
/// battle behaviour, writes their health back after a battle, repairs them, heals or repairs the
/// weakest by kit, counts them for analytics and puts a returning survivor back on its cell.
///
/// Every question is answered from the cells last shown (SetBattleDeployFieldItem), not from the
/// stored deck. A cell's record is the deck's own entry (or, for a key the deck lacks, a loose
/// empty one), so a cell that empties itself empties the deck too. Main thread only.
///
/// A survivor's cell holds the survivor's own town unit (TownManager::GetCharacter): the grid
/// makes no units of its own, and a survivor taken off the grid patrols the town again.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/DeployFieldItem.h"
#include "battle/Obstacle.h"
#include "foundation/CustomList.h"
#include "foundation/OrderedMap.h"
#include "foundation/Singleton.h"
#include "game/DeployData.h"
#include "units/Character.h"

namespace vosk {

struct PlayerData;

/// The list view whose rows are the grid's cells, laid out on the field by row and column.
class DeployFieldList : public CustomList<DeployData*> {
public:
    /// From one cell to the next: x per column, y per row (rows run downwards).
    engine::Vector2 cellSize{0.8f, 0.64f};
};

class DeployManager : public Singleton<DeployManager> {
public:
    // --- Settings -------------------------------------------------------------------------------
    engine::Ref<DeployFieldList> deployFieldList;
    int rowCount = 7;
    /// Replaced by the open lines every time the grid is shown.
    int columnCount = 4;
    int columnMaxCount = 8;
    int battleNeedSurvivor = 4;

    // --- State ----------------------------------------------------------------------------------
    /// The cells of the grid last shown by key, in row then column order.
    OrderedMap<std::string, engine::Ref<DeployFieldItem>> currentDeployFieldItems;
    /// The cell whose panel is open.
    engine::Ref<DeployFieldItem> currentFieldItem;

    // --- The grid -------------------------------------------------------------------------------
    /// Shows the grid: the open lines (all in a test battle), one locked line while more can
    /// open, every cell from its deck record (emptied of the dead, the healing and the
    /// destroyed first).
    virtual void SetBattleDeployFieldItem();
    /// Hides the grid; outside a battle the placed mechanics go back to the store's pool; the
    /// survivors stand on their cells again.
    virtual void CompleteDeploy();
    /// The survivor stands on currentFieldItem's cell.
    void ClickDeployItem(const Character::Data& data);
    /// The owned mechanic stands on currentFieldItem's cell.
    void ClickDeployItem(Obstacle::CurrentData& data);
    /// Stores a cell record in the deck and refreshes its cell.
    void ClickDeployItem(DeployData& data);
    void UnFocusField();
    void SetCurrentFieldItem(DeployFieldItem* item) { currentFieldItem = item; }

    // --- Battle ---------------------------------------------------------------------------------
    /// At least battleNeedSurvivor survivors stand on the grid; otherwise the notice
    /// "not_enough_battle_survivor" and false.
    bool isBattleAvailable();
    virtual void CharactersBattleStart();
    /// The roster and the store keep the health each placed unit has now.
    virtual void FinishBattle();
    virtual void UpdateCharacterDatas();
    bool IsNeedRepair();
    void Repair();
    /// Fills the alive placed survivor with the lowest health fraction below 1 (the first found
    /// on a tie); false when there is none.
    virtual bool AutoHeal();
    /// The same over the placed mechanics.
    virtual bool AutoRepair();
    /// The result panel's repair: after its checks and the player's yes, one repair kit brings
    /// every placed unit and the barricade back for another try.
    void ClickRepair();

    // --- Returning survivors
    // ----------------------------------------------------------------------
    /// A survivor back from work or the hospital stands on its remembered cell again when that
    /// cell is free.
    virtual void CharacterReplace(const Character::Data& data);

    // --- Questions ------------------------------------------------------------------------------
    bool IsDeploy(const std::string& key) const;
    virtual bool IsDeploy(const std::string& key, DeployType type, int deployId) const;
    virtual bool IsDeployCharacter(int id);
    virtual std::vector<Character*> GetCharacters() const;
    virtual std::vector<Character*> GetMechanics() const;
    int GetCharacterCount() const;
    int GetTurretCount() const;
    int GetObstacleCount() const;
    int GetDeadCharacterCount() const;
    int GetDestroyTurretCount() const;
    int GetDestroyObstacleCount() const;
    bool IsDestroyedDeploy() const;
    /// The first key, rows first, missing from `current` or empty there; none when all hold one.
    std::optional<std::string> GetEmptyDeployNum(
        const std::map<std::string, DeployData>& current) const;

    /// "row_column".
    static std::string Key(int row, int column) {
        return std::to_string(row) + "_" + std::to_string(column);
    }

private:
    DeployFieldItem* Cell(const std::string& key) const;
    int CountMechanics(Obstacle::Type type, bool destroyed) const;
    bool FillWeakest(DeployType type);

    std::vector<DeployData*> shownRecords_;
    // The record the cells' entries belong to, kept while they point into it (a record adopted
    // meanwhile replaces it only at the next showing).
    std::shared_ptr<PlayerData> shownPlayer_;
};

}  // namespace vosk
