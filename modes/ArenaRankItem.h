/// A row of the arena's ranking and opponent lists: rank, "Lv." level and name of one record.
/// An opponent row carries a fight button and the `fightDisable` cover, shown while the lobby
/// beneath allows no fight.
#pragma once
#include "foundation/CustomList.h"
#include "foundation/ListItem.h"
#include "modes/PlayerArenaData.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace vosk {

class ArenaRankItem : public ListItem<PlayerArenaData> {
public:
    void Awake() override;
    void SetData(const PlayerArenaData& d) override;
    /// Fights this row's record, unless the cover shows or the lobby is not on top.
    void ClickFight();

    engine::Ref<engine::Text> rankText, levelText, nameText;
    engine::Ref<engine::GameObject> fightDisable;
    engine::Ref<engine::Button> button, fightButton;
};

class ArenaRankList : public CustomList<PlayerArenaData> {};

}  // namespace vosk
