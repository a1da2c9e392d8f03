/// Another participant's deployment, read-only (popup "arena_deploy"): its 20 cells mirrored as
/// the opponent's side stands, its rank, level and name, and for an opponent that may be fought
/// a fight button that hands the record to the lobby beneath.
#pragma once
#include <vector>

#include "modes/PlayerArenaData.h"
#include "ui/Popup.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace vosk {

class ArenaPopupDeployList;

class PopupArenaDeploy : public Popup {
public:
    void Awake() override;
    void SetData(const PlayerArenaData& record, bool fight);
    /// Closes and asks the lobby to fight the record shown.
    void ClickFight();

    engine::Ref<ArenaPopupDeployList> list;
    engine::Ref<engine::Button> fightButton, closeButton;
    engine::Ref<engine::Text> rankText, levelText, nameText;

    PlayerArenaData arenaData;

private:
    std::vector<Character::ArenaData> cells_;
};

}  // namespace vosk
