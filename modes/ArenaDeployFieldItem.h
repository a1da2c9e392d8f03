/// One cell of an arena side, a row of that side's list view (the deploy grid's row shape): it
/// takes its key from its record, hides the cell markers, and brings the unit of a stored cell
/// onto the field with the cell's frozen stats. A tap does nothing.
#pragma once
#include "foundation/ListItem.h"
#include "game/DeployData.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "units/Character.h"

namespace vosk {

class ArenaDeployManager;

class ArenaDeployFieldItem : public ListItem<DeployData*> {
public:
    /// Names the cell's object by its key; both markers hidden.
    void SetData(DeployData* const& d) override;
    void ClickItem() override {}

    /// Spawns this cell's unit from `cell` for `side` (left: the player's). Nothing, and no unit
    /// remembered, when the survivor kind has no design row or the side cannot make the unit.
    Character* SetCharacterData(ArenaDeployManager& side, const Character::ArenaData& cell);
    /// The cell's unit fights (or waits on its cell).
    void BattleMode(bool on);
    /// Where the unit stands.
    engine::Vector3 StandPosition() const;

    // Settings.
    engine::Ref<engine::GameObject> normalObj;
    engine::Ref<engine::GameObject> unfocusObj;
    engine::Vector3 objectOffset;

    // State.
    engine::Ref<Character> currentCharacter;

private:
    void HideMarkers();
    /// Stands the unit on its cell at the end of the frame, once its set-up has settled.
    engine::Routine HoldOnCell();

    engine::Coroutine holdRoutine_;
};

}  // namespace vosk
