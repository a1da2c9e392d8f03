/*
 * Stops the game while the pause popup is open and sets it going again on close. Open notes in
 * inBattle_ which of two ways it used, and Close reads that flag to undo the same one.
 * LeaveForTown closes first and then hands over to the HUD; ClickTown puts a question before it in
 * the TOWN scene.
 */
#include "ui/PopupPause.h"

#include "battle/BattleManager.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "game/GameHud.h"
#include "game/GameManager.h"
#include "modes/ExploreManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/GameUIManager.h"
#include "ui/PopupManager.h"

namespace vosk {

void PopupPause::Awake() {
    if (engine::Button* b = resumeButton.get()) b->onClick.AddListener([this] { Close(); });
    if (engine::Button* b = townButton.get()) b->onClick.AddListener([this] { ClickTown(); });
}

void PopupPause::Open(engine::Vector3 position) {
    Popup::Open(position);
    GameManager* gm = GameManager::Instance();
    // The TOWN scene alone is not enough: without a battle manager the time scale branch is taken.
    inBattle_ = gm->CurrentScene() == SceneFlow::Scene::TOWN && BattleManager::HasInstance();
    if (inBattle_) {
        if (engine::Text* t = stateText.get())
            t->SetText(
                TextFormat::Format(TextManager::Get("current_battle_state"), gm->GetCurrentWave()));
        BattleManager::Instance()->PauseGame();
    } else {
        engine::Time::SetTimeScale(0);
        if (engine::Text* t = stateText.get())
            t->SetText(TextFormat::Format(TextManager::Get("current_explore_state"),
                                          gm->GetCurrentExploreName()));
    }
}

void PopupPause::Close() {
    // A repeated call during the closing must not resume the game again.
    if (isClosing()) return;
    Popup::Close();
    if (inBattle_ && BattleManager::HasInstance())
        BattleManager::Instance()->ResumeGame();
    else
        engine::Time::SetTimeScale(1);
    // Cleared only now, since the branch above still needed it.
    inBattle_ = false;
    if (GameUIManager* hud = Hud()) hud->panels().isPauseReady = true;
}

void PopupPause::ClickTown() {
    if (isClosing()) return;
    bool battle = GameManager::Instance()->CurrentScene() == SceneFlow::Scene::TOWN;
    if (!battle) {
        LeaveForTown();
        return;
    }
    // The box opens over the pause; time stays stopped until the answer.
    engine::Ref<PopupPause> self(this);
    // The answer comes later, so the callback checks that the popup still exists before leaving.
    PopupManager::Instance()->Message(TextManager::Get("retreat_confirm"), true, [self](bool yes) {
        if (self && yes) self->LeaveForTown();
    });
}

void PopupPause::LeaveForTown() {
    // Closing comes first, so the game is running again when the HUD calls below are made.
    Close();
    GameUIManager* hud = Hud();
    if (!hud) return;
    hud->ReturnGetCoin();
    hud->ClickTown();
    if (ExploreManager::HasInstance()) ExploreManager::Instance()->UpdateCurrentCharacters();
}

ENGINE_COMPONENT_BASE(PopupPause, "PopupPause", "Popup", ENGINE_FIELD(PopupPause, stateText),
                      ENGINE_FIELD(PopupPause, resumeButton), ENGINE_FIELD(PopupPause, townButton));

}  // namespace vosk
