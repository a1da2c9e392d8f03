/// The arena lobby's deployment editing: the 5 x 4 grid's cells, the pending selection (an empty
/// cell or a survivor, never both) and the placing and removing rules with their size limits.
/// It changes only the record it is given; the lobby writes the edited cell to the hosted
/// database and shows the messages. Main thread.
#pragma once
#include <string>
#include <vector>

#include "modes/PlayerArenaData.h"
#include "units/Character.h"

namespace vosk {

class ArenaDeployEditor {
public:
    static constexpr int kRows = 5;
    static constexpr int kColumns = 4;

    /// What a click did.
    enum class Result {
        /// Only the selection changed.
        Selected,
        /// A survivor was placed (or replaced the one there) under `key`.
        Placed,
        /// The cell under `key` was emptied.
        Removed,
        /// Refused: the deployment is full ("arena_character_max_count").
        TooMany,
        /// Refused: the deployment would fall below the minimum ("arena_character_min_count").
        TooFew,
    };
    struct Outcome {
        Result result = Result::Selected;
        /// The cell written or removed.
        std::string key;
    };

    int characterMinCount = 1;
    int characterMaxCount = 5;

    /// The 20 cells of `record`, row by row; each row's columns ascending, or descending when
    /// `mirrored` (the opponent's side). A cell the record lacks is an empty placeholder.
    static std::vector<Character::ArenaData> Cells(const PlayerArenaData& record,
                                                   bool mirrored = false);
    /// Occupied cells of the deployment (stored entries with a survivor).
    static int Count(const PlayerArenaData& record);

    /// A click on a grid cell; taken by value, since the caller's row may be the record's own
    /// entry, which a removal erases.
    Outcome ClickCell(PlayerArenaData& record, Character::ArenaData cell);
    /// A click on a survivor of the list.
    Outcome ClickSurvivor(PlayerArenaData& record, const Character::Data& survivor);

    /// Forgets the selection.
    void Clear();
    const std::string& selectedKey() const { return currentSelectKey; }
    /// The selected survivor's kind id; 0 when none.
    int selectedSurvivor() const { return selected_ ? currentSelectCharacter.id : 0; }

    std::string currentSelectKey;
    Character::Data currentSelectCharacter;

private:
    static void Place(PlayerArenaData& record, const std::string& key,
                      const Character::Data& survivor);
    bool selected_ = false;
};

}  // namespace vosk
