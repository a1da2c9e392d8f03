/*
 * Fills the view from one arena record and, when the fight button is pressed, closes the view and
 * passes that same record to the lobby popup. SetData has to run before ClickFight, because the
 * record it stores is the one that gets fought.
 */
#include "modes/PopupArenaDeploy.h"

#include "modes/ArenaDeployEditor.h"
#include "modes/ArenaPopupDeployItem.h"
#include "modes/PopupArena.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/PopupManager.h"

namespace vosk {

void PopupArenaDeploy::Awake() {
    if (engine::Button* b = fightButton.get()) b->onClick.AddListener([this] { ClickFight(); });
    if (engine::Button* b = closeButton.get()) b->onClick.AddListener([this] { Close(); });
}

void PopupArenaDeploy::SetData(const PlayerArenaData& record, bool fight) {
    // A copy is kept because ClickFight needs the record long after the caller's reference may
    // have gone.
    arenaData = record;
    cells_ = ArenaDeployEditor::Cells(record, true);
    if (ArenaPopupDeployList* l = list.get()) l->UpdateList(cells_);
    if (engine::Button* b = fightButton.get()) b->gameObject()->SetActive(fight);
    if (engine::Text* t = rankText.get()) t->SetText(std::to_string(record.rank));
    if (engine::Text* t = levelText.get()) t->SetText("Lv." + std::to_string(record.level));
    if (engine::Text* t = nameText.get()) t->SetText(record.nickName);
}

void PopupArenaDeploy::ClickFight() {
    // A press that arrives while the popup is closing is dropped, so it cannot hand the record
    // over again.
    if (isClosing()) return;
    Close();
    // The lobby lies right beneath this view.
    PopupManager* popups = PopupManager::Instance();
    // The first open popup that is a PopupArena gets the record; with no lobby open nothing is
    // fought. The loop ends right after the call, so it never steps on through a popup list that
    // Fight may have changed.
    for (const auto& open : popups->currentPopups)
        if (auto* lobby = dynamic_cast<PopupArena*>(open.get())) {
            lobby->Fight(arenaData);
            return;
        }
}

ENGINE_COMPONENT_BASE(PopupArenaDeploy, "PopupArenaDeploy", "Popup",
                      ENGINE_FIELD(PopupArenaDeploy, list),
                      ENGINE_FIELD(PopupArenaDeploy, fightButton),
                      ENGINE_FIELD(PopupArenaDeploy, closeButton),
                      ENGINE_FIELD(PopupArenaDeploy, rankText),
                      ENGINE_FIELD(PopupArenaDeploy, levelText),
                      ENGINE_FIELD(PopupArenaDeploy, nameText));

}  // namespace vosk
