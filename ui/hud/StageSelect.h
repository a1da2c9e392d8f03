/// The display's part for the battle's controls: the stage select list, the game speed button
/// and the kit buttons (a tap that restores a hurt unit, the heal and repair buttons). The kits'
/// counts and cool-downs are the player bar's skill buttons. Main thread only.
#pragma once
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "ui/StageSelectList.h"

namespace engine {
class Component;
class GameObject;
class Image;
class Scrollbar;
class Text;
}  // namespace engine

namespace vosk {

class Character;
class PlayerBar;
class UI2DSpriteAnimation;

class StageSelect {
public:
    /// `host` runs the list's scroll at the end of the frame.
    StageSelect(engine::Component& host, PlayerBar& bar) : host_(host), bar_(bar) {}
    StageSelect(const StageSelect&) = delete;

    // --- Stage select -------------------------------------------------------------------------
    /// Shows (and fills) or hides the stage list.
    void ClickStageSelect();
    void ShowStageSelectList();
    /// Refills the list and, at the end of the frame, scrolls to the current wave.
    void UpdateStageList();
    void ClickStageSelectItem(const StageSelectList::Data& data);
    /// The scroll position of the current wave among the rows: 0 the first, 1 the last (1 with
    /// a single row).
    static float StageScrollValue(int currentWave, int firstStage, int lastStage);

    // --- Game speed ---------------------------------------------------------------------------
    /// The next game speed, stored as "GAME_SPEED".
    void ClickGameSpeed();
    /// "X" and the time scale rounded up; the icon animates above 1.
    void UpdateGameSpeedUI();
    static std::string GameSpeedText(float timeScale);

    // --- Kits ---------------------------------------------------------------------------------
    void BattleButtonInitCool();
    /// A tap on a hurt unit: one kit restores it when the button allows; nothing else.
    void RepairCharacterObj(Character* character);
    bool IsActiveRepairHP() const;
    bool IsActiveRepairMechanic() const;
    void UsedRepairHP();
    void UsedRepairMechanic();
    void ClickBattleHPHeal();
    void ClickBattleMechanicRepair();

    // --- Settings -----------------------------------------------------------------------------
    engine::Ref<engine::GameObject> stageSelectObj;
    engine::Ref<StageSelectList> stageSelectList;
    engine::Ref<engine::Scrollbar> stageScrollbar;
    /// The result panel's stage button.
    engine::Ref<engine::GameObject> stageSelectButton;
    engine::Ref<engine::Text> currentGameSpeedText;
    engine::Ref<engine::Image> gameSpeedImage;
    engine::Ref<UI2DSpriteAnimation> gameSpeedAni;

private:
    void FillList();
    engine::Routine ScrollStageListAtFrameEnd();

    engine::Component& host_;
    PlayerBar& bar_;
    engine::Coroutine stageScrollRoutine_;
};

}  // namespace vosk
