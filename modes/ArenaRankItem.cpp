/*
 * Fills a ranking or opponent row and routes its two buttons: the row's own click goes to
 * ListItem, the fight click to the arena popup on top at that moment. SetData asks the popup
 * whether a fight is allowed and keeps the answer as the cover's active state, which ClickFight
 * reads back.
 */
#include "modes/ArenaRankItem.h"

#include "modes/PopupArena.h"
#include "platform/core/ComponentType.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/PopupManager.h"

namespace vosk {

namespace {
// Null also when the current popup is of another kind, as the cast then fails.
PopupArena* TopLobby() {
    if (!PopupManager::HasInstance()) return nullptr;
    return dynamic_cast<PopupArena*>(PopupManager::Instance()->GetCurrentPopup());
}
}  // namespace

void ArenaRankItem::Awake() {
    if (engine::Button* b = button.get()) b->onClick.AddListener([this] { ClickItem(); });
    if (engine::Button* b = fightButton.get()) b->onClick.AddListener([this] { ClickFight(); });
}

void ArenaRankItem::SetData(const PlayerArenaData& d) {
    ListItem::SetData(d);
    if (engine::Text* t = rankText.get()) t->SetText(std::to_string(d.rank));
    if (engine::Text* t = levelText.get()) t->SetText("Lv." + std::to_string(d.level));
    if (engine::Text* t = nameText.get()) t->SetText(d.nickName);
    // With no lobby on top there is nobody to ask, and the cover keeps its former state.
    if (engine::GameObject* cover = fightDisable.get())
        if (PopupArena* lobby = TopLobby()) cover->SetActive(!lobby->CanFight());
}

void ArenaRankItem::ClickFight() {
    // CanFight is not asked again, so the answer is as old as the last SetData. A row without a
    // cover goes straight on.
    if (fightDisable && fightDisable->activeSelf()) return;
    if (PopupArena* lobby = TopLobby()) lobby->Fight(data);
}

[[maybe_unused]] static const bool kArenaRankListRegistered =
    engine::RegisterComponent<ArenaRankList>("ArenaRankList",
                                             CustomList<PlayerArenaData>::Fields());
[[maybe_unused]] static const bool kArenaRankItemRegistered =
    engine::RegisterComponent<ArenaRankItem>(
        "ArenaRankItem",
        ListItem<PlayerArenaData>::Fields(
            {ENGINE_FIELD(ArenaRankItem, rankText), ENGINE_FIELD(ArenaRankItem, levelText),
             ENGINE_FIELD(ArenaRankItem, nameText), ENGINE_FIELD(ArenaRankItem, fightDisable),
             ENGINE_FIELD(ArenaRankItem, button), ENGINE_FIELD(ArenaRankItem, fightButton)}));

}  // namespace vosk
