/// One cell of the deploy grid, a row of the grid's list view: shows whether its line is open or
/// locked, brings its survivor or mechanic onto the field (at the end of the frame in which it
/// was given its record), takes it off when tapped, and opens the deploy panel when an empty open
/// cell is tapped. Its record is the deck entry of its key.
#pragma once
#include "foundation/ListItem.h"
#include "game/DeployData.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace vosk {

struct Character;
class BuyDeployLineIndicator;

class DeployFieldItem : public ListItem<DeployData*> {
public:
    void Awake() override;
    /// Sets the cell up from its record (nothing more while the grid is hidden).
    void SetData(DeployData* const& d) override;
    /// Locked: the unlock notice. Empty: the deploy panel over the cell. Occupied: the unit
    /// leaves and the cell empties.
    void ClickItem() override;

    void BattleMode(bool isBattle);
    /// The roster or the store takes the unit's data (its health now).
    void UpdateCharacter();
    /// Back on the cell at full health, out of battle behaviour.
    void Repair();
    /// The mechanic body goes back to the store's pool.
    void HideObstacle();
    /// A survivor stands on its cell again; an empty cell forgets any unit.
    void ResetPosition();
    Character* GetCurrentCharacter() const { return currentCharacter.get(); }
    /// The line is open (the normal look shows).
    bool IsOpen() const;
    /// Where the unit stands.
    engine::Vector3 StandPosition() const;

    // Settings.
    engine::Ref<engine::GameObject> normalObj;
    engine::Ref<engine::GameObject> unfocusObj;
    engine::Vector3 objectOffset;

    // State.
    engine::Ref<Character> currentCharacter;

private:
    engine::Routine BringAtFrameEnd();
    void BringUnit();
    void ShowLineMarker();

    engine::Coroutine bringRoutine_;
    engine::Ref<BuyDeployLineIndicator> lineMarker_;
};

}  // namespace vosk
