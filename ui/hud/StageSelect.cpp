/*
 * Drives three groups of controls: the stage list, the game speed button and the kits. Stage rows
 * come from the game manager, and a tapped row goes back to it as the current stage before the
 * player bar is updated. A tap on a unit checks the button, spends a kit, restores and starts the
 * cool-down, while the heal and repair buttons spend first and take the kit back if nothing was
 * restored. The skill buttons belong to the player bar.
 */
#include "ui/hud/StageSelect.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "battle/BattleManager.h"
#include "battle/DeployManager.h"
#include "battle/SkillButton.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "platform/core/Component.h"
#include "platform/core/Time.h"
#include "platform/device/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "ui/hud/PlayerBar.h"
#include "ui/hud/Widgets.h"
#include "units/HPObject.h"

namespace vosk {

using namespace hud;
using RT = Resource::Type;

namespace {

BattleManager* BattleOrNull() {
    return BattleManager::HasInstance() ? BattleManager::Instance() : nullptr;
}

/// One kit of `kind` taken for `restore`; given back when nothing was restored. Without stock
/// nothing is restored at all.
void SpendKitFor(RT kind, const std::function<bool()>& restore, PlayerBar& bar) {
    GameManager* gm = GameManager::Instance();
    if (!gm->UseResource(kind, 1)) return;
    // The kit is already gone here, so a restore that did nothing has to put it back: with 3 kits
    // the count goes to 2 and returns to 3.
    if (restore()) return;
    if (PlayerData* p = gm->playerData.get()) {
        p->hasResources[kind] += 1;
        bar.UpdateSkillButton(p);
    }
}

}  // namespace

// --- Stage select -------------------------------------------------------------------------------

void StageSelect::FillList() {
    StageSelectList* list = stageSelectList.get();
    if (!list) return;
    engine::Ref<engine::Component> self(&host_);
    // The list keeps this callback, so it holds a reference to the host and checks it: a row
    // tapped after the host is gone does nothing.
    list->SetEvent([self, this](const StageSelectList::Data& row) {
        if (self) ClickStageSelectItem(row);
    });
    list->UpdateList(GameManager::Instance()->GetStageSelectData());
}

void StageSelect::ClickStageSelect() {
    engine::GameObject* obj = stageSelectObj.get();
    if (obj && obj->activeSelf()) {
        obj->SetActive(false);
        return;
    }
    Show(stageSelectObj, true);
    FillList();
}

void StageSelect::ShowStageSelectList() {
    Show(stageSelectObj, true);
    UpdateStageList();
}

void StageSelect::UpdateStageList() {
    if (!stageSelectList) return;
    FillList();
    // A scroll still waiting from an earlier call is stopped first, so two refills in one frame
    // end in one scroll.
    host_.StopCoroutine(stageScrollRoutine_);
    stageScrollRoutine_ = host_.StartCoroutine(ScrollStageListAtFrameEnd());
}

float StageSelect::StageScrollValue(int currentWave, int firstStage, int lastStage) {
    // One row only: it is both the first and the newest, shown at the end.
    if (lastStage <= firstStage) return 1.f;
    // With rows 11 to 21 and wave 13 this is 2 / 10 = 0.2; wave 8 would give -0.3, which the clamp
    // turns into 0.
    float v =
        static_cast<float>(currentWave - firstStage) / static_cast<float>(lastStage - firstStage);
    return std::clamp(v, 0.f, 1.f);
}

engine::Routine StageSelect::ScrollStageListAtFrameEnd() {
    co_await engine::WaitForEndOfFrame{};
    GameManager* gm = Game();
    engine::Scrollbar* bar = stageScrollbar.get();
    if (!gm || !bar) co_return;
    // The rows are fetched afresh after the wait. Front and back are taken as the lowest and
    // highest stage, so the list has to be in rising order.
    std::vector<StageSelectList::Data> rows = gm->GetStageSelectData();
    if (rows.empty()) co_return;
    bar->SetValue(StageScrollValue(gm->GetCurrentWave(), rows.front().stage, rows.back().stage));
}

void StageSelect::ClickStageSelectItem(const StageSelectList::Data& data) {
    GameManager* gm = GameManager::Instance();
    gm->SetCurrentStage(data);
    bar_.UpdateStage(gm->playerData.get());
}

// --- Game speed ---------------------------------------------------------------------------------

void StageSelect::ClickGameSpeed() {
    if (BattleManager* battle = BattleOrNull()) battle->ToggleGameSpeed();
    // Stored after the toggle, so the saved value is the new scale; without a battle the current
    // scale is saved as it is.
    engine::Prefs::SetFloat("GAME_SPEED", engine::Time::timeScale());
}

std::string StageSelect::GameSpeedText(float timeScale) {
    // A scale of 1.5 gives X2, and 1 gives X1.
    return "X" + std::to_string(static_cast<int>(std::ceil(timeScale)));
}

void StageSelect::UpdateGameSpeedUI() {
    float scale = engine::Time::timeScale();
    SetText(currentGameSpeedText, GameSpeedText(scale));
    UI2DSpriteAnimation* ani = gameSpeedAni.get();
    if (scale <= 1) {
        // The first frame is set by hand, because switching the animation off could leave the icon
        // on whichever frame it had reached.
        if (engine::Image* icon = gameSpeedImage.get(); icon && ani && !ani->frames.empty())
            icon->SetSprite(ani->frames.front());
        if (ani) ani->SetEnabled(false);
    } else if (ani) {
        ani->SetEnabled(true);
    }
}

// --- Kits ---------------------------------------------------------------------------------------

void StageSelect::BattleButtonInitCool() {
    for (const auto* button :
         {&bar_.skillButtonAirDrop, &bar_.skillButtonPig, &bar_.skillButtonGround,
          &bar_.skillButtonHP, &bar_.skillButtonMechanic})
        if (SkillButton* b = button->get()) b->InitCool();
}

bool StageSelect::IsActiveRepairHP() const {
    GameManager* gm = Game();
    // In the town the kit needs a started battle and uses the town's button; elsewhere, or without
    // a game manager, the explore button alone decides.
    if (gm && gm->CurrentScene() == SceneFlow::Scene::TOWN) {
        BattleManager* battle = BattleOrNull();
        if (!battle || !battle->isStartGame) return false;
        const SkillButton* b = bar_.skillButtonHP.get();
        return b && b->IsActive();
    }
    const SkillButton* b = bar_.skillButtonExploreHP.get();
    return b && b->IsActive();
}

bool StageSelect::IsActiveRepairMechanic() const {
    BattleManager* battle = BattleOrNull();
    if (!battle || !battle->isStartGame) return false;
    const SkillButton* b = bar_.skillButtonMechanic.get();
    return b && b->IsActive();
}

void StageSelect::UsedRepairHP() {
    GameManager* gm = Game();
    // Picks the button by the same scene test as IsActiveRepairHP, so the cool-down starts on the
    // button that allowed the kit.
    bool town = gm && gm->CurrentScene() == SceneFlow::Scene::TOWN;
    if (SkillButton* b = (town ? bar_.skillButtonHP : bar_.skillButtonExploreHP).get())
        b->StartCool();
}

void StageSelect::UsedRepairMechanic() {
    if (SkillButton* b = bar_.skillButtonMechanic.get()) b->StartCool();
}

void StageSelect::RepairCharacterObj(Character* character) {
    if (!character || !character->hpObject) return;
    HPObject* hp = character->hpObject.get();
    if (hp->GetHP() >= 1) return;
    GameManager* gm = GameManager::Instance();
    // The button's check comes first, then the kit is spent, and only then the unit restored:
    // without stock nothing happens.
    if (character->deployType == DeployType::MECHANIC) {
        if (!IsActiveRepairMechanic() || !gm->UseResource(RT::MECHANIC_KIT, 1)) return;
        hp->ChargeFull();
        UsedRepairMechanic();
    } else if (character->deployType == DeployType::CHARACTER) {
        if (!IsActiveRepairHP() || !gm->UseResource(RT::HP_KIT, 1)) return;
        hp->ChargeFull();
        UsedRepairHP();
    }
}

void StageSelect::ClickBattleHPHeal() {
    SpendKitFor(
        RT::HP_KIT, [] { return DeployManager::Instance()->AutoHeal(); }, bar_);
}

void StageSelect::ClickBattleMechanicRepair() {
    SpendKitFor(
        RT::MECHANIC_KIT, [] { return DeployManager::Instance()->AutoRepair(); }, bar_);
}

}  // namespace vosk
