/// The pause popup ("pause"), opened by the option key during a battle and in the explore and
/// arena scenes: the game stands still while it is open and resumes where it was when it
/// closes; its town button leaves for the town (a running battle ends as lost, after the
/// player confirms).
#pragma once
#include "platform/core/Object.h"
#include "ui/Popup.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace vosk {

class PopupPause : public Popup {
public:
    engine::Ref<engine::Text> stateText;
    /// Bound to Close and ClickTown.
    engine::Ref<engine::Button> resumeButton, townButton;

    void Awake() override;
    /// Opens, then stops the game: a battle through its own pause (its speed kept), elsewhere
    /// the time scale.
    void Open(engine::Vector3 position) override;
    /// Closes, then resumes the game and gives the option key back.
    void Close() override;
    /// Leaving asks first: the battle counts as lost and the picked-up coins are given back.
    void ClickTown();
    /// What the confirmed leave does.
    void LeaveForTown();

private:
    bool inBattle_ = false;
};

}  // namespace vosk
