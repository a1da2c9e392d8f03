// The display's wiring: its lifecycle hooks bind the buttons and apply the feature flags, and the
// settings of its parts are registered on the scene object under their own names.
#include "ui/GameUIManager.h"

#include "battle/SkillButton.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "platform/core/ComponentType.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "town/ResourceListItem.h"
#include "ui/CharacterSelectList.h"
#include "ui/RewardItemList.h"
#include "ui/SalePackageList.h"
#include "ui/hud/Widgets.h"

namespace vosk {

using hud::Bind;

// Ties each button to its action, once, here rather than in OnEnable, which runs again at every
// enabling. The buttons belong to the parts (`town_`, `bar_`, `battle_` and so on), while most
// actions are methods of the manager itself. The lambdas hold a plain `this`, so a handler may run
// only while the manager is alive. The button members must already be filled in when this runs:
// they come from the fields registered at the end of the file.
void GameUIManager::Awake() {
    Bind(town_.optionButton, [this] { ClickOption(); });
    // A button is reached through the part that owns its field, which need not match its subject:
    // the quest button is on the player bar, while the daily check button is on the town part
    // although its "new" mark is on the bar.
    Bind(bar_.questButtonObj, [this] { ClickQuest(); });
    Bind(town_.dailyCheckButton, [this] { ClickDailyCheck(); });
    // This and the leaderboards button call the town part directly, so their behaviour is found
    // there and not among the manager's own Click methods.
    Bind(town_.achievementsButton, [this] { town_.ClickAchievements(); });
    Bind(town_.leaderboardsButton, [this] { town_.ClickLeaderboards(); });
    Bind(town_.shopButton, [this] { ClickShopButton(); });
    Bind(town_.exploreButton, [this] { ClickExplore(); });
    Bind(town_.scavengerButton, [this] { ClickOpenScavenger(); });
    Bind(town_.arenaButton, [this] { ClickArena(); });
    Bind(town_.battleButton, [this] { ClickBattle(); });
    // Four buttons lead to ClickTown: this one and those of the battle, arena and explore results.
    // A change to that method therefore has to suit a tap in town as well as the end of each kind
    // of run.
    Bind(town_.townButton, [this] { ClickTown(); });
    Bind(town_.gameSpeedButton, [this] { ClickGameSpeed(); });
    Bind(battle_.battleAdvertiseButtonObj, [this] { ClickBattleResultAdvertise(); });
    Bind(battle_.repairObj, [this] { ClickRepair(); });
    // Deploying again takes the ClickDeploy path, with no argument to tell it that the request
    // came from the result screen.
    Bind(battle_.deployAgainButton, [this] { ClickDeploy(); });
    Bind(battle_.resultTownButton, [this] { ClickTown(); });
    // The arena result is hidden before the way back to town begins. The battle and explore result
    // buttons call ClickTown alone, so this extra step belongs to the arena handler and would be
    // lost if the button were bound like the others.
    Bind(arena_.arenaResultTownButton, [this] {
        arena_.HideResult();
        ClickTown();
    });
    Bind(stages_.stageSelectButton, [this] { ClickStageSelect(); });
    // The log's button only closes the log; no button bound here opens it.
    Bind(log_.logButton, [this] { CloseLog(); });
    Bind(bar_.exploreSkillButton, [this] { ClickExploreSkill(); });
    Bind(explore_.exploreResultTownButton, [this] { ClickTown(); });
}

// Applying the flags at each enabling lets a flag that changed while the display was off take
// effect when it comes back.
void GameUIManager::OnEnable() {
    ApplyFeatureFlags();
}

void GameUIManager::Start() {
    // The first enabling may come before the game manager of the same scene registered.
    ApplyFeatureFlags();
}

// Runs from both OnEnable and Start, so each part must accept being applied again with the same
// result. Only the town buttons, the debug log and the player bar are asked; a flag that concerns
// another part, such as the battle or the stage select, needs its own call here.
void GameUIManager::ApplyFeatureFlags() {
    town_.ApplyFeatureFlags();
    log_.ApplyFeatureFlags();
    bar_.ApplyFeatureFlags();
}

// --- Settings -----------------------------------------------------------------------------------

#define HUD_FIELD(accessor, Part, member) ENGINE_PART_FIELD(GameUIManager, accessor, Part, member)

// Every entry names the accessor of a part, the part's type and the member. The fields share one
// flat set of names on this component, so a member name may appear in only one part. A prefix does
// not tell the owner: `exploreResultObj` and `arenaGaugeObj` belong to BattleFlow, and
// `exploreSkillObj` to PlayerBar. The accessor can differ from the member used above, as
// `debugLog` does from `log_`. A new button needs two entries, its field here and its Bind in
// Awake; with only the second, the scene has no field through which to supply it.
ENGINE_COMPONENT(
    GameUIManager, "GameUIManager",
    // The player state.
    HUD_FIELD(bar, PlayerBar, coinText), HUD_FIELD(bar, PlayerBar, resourceFrameObj),
    HUD_FIELD(bar, PlayerBar, resourceParent), HUD_FIELD(bar, PlayerBar, topResources),
    HUD_FIELD(bar, PlayerBar, workerResourceItem),
    HUD_FIELD(bar, PlayerBar, extendWorkerResourceItem), HUD_FIELD(bar, PlayerBar, battleText),
    HUD_FIELD(bar, PlayerBar, exploreText), HUD_FIELD(bar, PlayerBar, repairTicketText),
    HUD_FIELD(bar, PlayerBar, skillButtonAirDrop), HUD_FIELD(bar, PlayerBar, skillButtonPig),
    HUD_FIELD(bar, PlayerBar, skillButtonGround), HUD_FIELD(bar, PlayerBar, skillButtonHP),
    HUD_FIELD(bar, PlayerBar, skillButtonMechanic), HUD_FIELD(bar, PlayerBar, skillButtonExploreHP),
    HUD_FIELD(bar, PlayerBar, questButtonObj), HUD_FIELD(bar, PlayerBar, questNewObj),
    HUD_FIELD(bar, PlayerBar, dailyCheckNewObj), HUD_FIELD(bar, PlayerBar, resourceBoostingObj),
    HUD_FIELD(bar, PlayerBar, resourceBoostingImage),
    HUD_FIELD(bar, PlayerBar, resourceBoostingRemain), HUD_FIELD(bar, PlayerBar, exploreSkillObj),
    HUD_FIELD(bar, PlayerBar, exploreSkillButton),
    // The panels, fades and title.
    HUD_FIELD(panels, Panels, uiTop), HUD_FIELD(panels, Panels, uiBottom),
    HUD_FIELD(panels, Panels, uiRight), HUD_FIELD(panels, Panels, uiLeft),
    HUD_FIELD(panels, Panels, uiTweenDuration), HUD_FIELD(panels, Panels, isPauseReady),
    HUD_FIELD(panels, Panels, fadeImage), HUD_FIELD(panels, Panels, shadeImage),
    HUD_FIELD(panels, Panels, fadeDuration), HUD_FIELD(panels, Panels, blinkImage),
    HUD_FIELD(panels, Panels, loadingObj), HUD_FIELD(panels, Panels, titleObj),
    HUD_FIELD(panels, Panels, titleImage), HUD_FIELD(panels, Panels, titleGroup),
    // The town buttons.
    HUD_FIELD(town, TownButtons, townButton), HUD_FIELD(town, TownButtons, battleButton),
    HUD_FIELD(town, TownButtons, exploreButton), HUD_FIELD(town, TownButtons, arenaButton),
    HUD_FIELD(town, TownButtons, shopButton), HUD_FIELD(town, TownButtons, optionButton),
    HUD_FIELD(town, TownButtons, dailyCheckButton), HUD_FIELD(town, TownButtons, battleButtonObj),
    HUD_FIELD(town, TownButtons, achievementsButton),
    HUD_FIELD(town, TownButtons, leaderboardsButton),
    HUD_FIELD(town, TownButtons, exploreButtonObj),
    HUD_FIELD(town, TownButtons, exploreCheckPointObj),
    HUD_FIELD(town, TownButtons, townStateRightObj), HUD_FIELD(town, TownButtons, gameSpeedButton),
    HUD_FIELD(town, TownButtons, joystick), HUD_FIELD(town, TownButtons, scavengerButton),
    HUD_FIELD(town, TownButtons, showTipReady),
    // The sale packages, the debug log and the markers.
    HUD_FIELD(packages, SalePackages, salePackageList), HUD_FIELD(debugLog, DebugLog, logObj),
    HUD_FIELD(debugLog, DebugLog, logButton), HUD_FIELD(markers, Markers, indicatorParent),
    HUD_FIELD(markers, Markers, coinChargeTargetTransform),
    // The battle flow.
    HUD_FIELD(battle, BattleFlow, resultObj), HUD_FIELD(battle, BattleFlow, rewardItemList),
    HUD_FIELD(battle, BattleFlow, failAni), HUD_FIELD(battle, BattleFlow, clearAni),
    HUD_FIELD(battle, BattleFlow, repairObj), HUD_FIELD(battle, BattleFlow, battleResultButtonObj),
    HUD_FIELD(battle, BattleFlow, battleAdvertiseButtonObj),
    HUD_FIELD(battle, BattleFlow, battleAdvertiseRewardText),
    HUD_FIELD(battle, BattleFlow, battleStartBgImage),
    HUD_FIELD(battle, BattleFlow, battleStartAni), HUD_FIELD(battle, BattleFlow, battleStartText),
    HUD_FIELD(battle, BattleFlow, battleGaugeObj), HUD_FIELD(battle, BattleFlow, arenaGaugeObj),
    // The arena battle.
    HUD_FIELD(arena, ArenaFlow, arenaStartBgImage), HUD_FIELD(arena, ArenaFlow, arenaStartAni),
    HUD_FIELD(arena, ArenaFlow, arenaCountText), HUD_FIELD(arena, ArenaFlow, arenaPlayerGaugeImage),
    HUD_FIELD(arena, ArenaFlow, arenaEnemyGaugeImage),
    HUD_FIELD(arena, ArenaFlow, arenaPlayerNameText),
    HUD_FIELD(arena, ArenaFlow, arenaEnemyNameText), HUD_FIELD(arena, ArenaFlow, arenaResultObj),
    HUD_FIELD(arena, ArenaFlow, arenaClearAni), HUD_FIELD(arena, ArenaFlow, arenaFailAni),
    HUD_FIELD(arena, ArenaFlow, arenaResultText),
    HUD_FIELD(arena, ArenaFlow, arenaResultTownButton),
    HUD_FIELD(battle, BattleFlow, exploreResultObj),
    HUD_FIELD(battle, BattleFlow, playerGaugeImage), HUD_FIELD(battle, BattleFlow, enemyGaugeImage),
    HUD_FIELD(battle, BattleFlow, zombieCreateList),
    HUD_FIELD(battle, BattleFlow, deployAgainButton),
    HUD_FIELD(battle, BattleFlow, resultTownButton),
    // The explore run.
    HUD_FIELD(explore, ExploreFlow, exploreStartBgImage),
    HUD_FIELD(explore, ExploreFlow, exploreStartAni),
    HUD_FIELD(explore, ExploreFlow, exploreStartText),
    HUD_FIELD(explore, ExploreFlow, exploreCheckPointText),
    HUD_FIELD(explore, ExploreFlow, exploreRemainTime),
    HUD_FIELD(explore, ExploreFlow, exploreStarObjs),
    HUD_FIELD(explore, ExploreFlow, exploreResultStarObjs),
    HUD_FIELD(explore, ExploreFlow, exploreRewardItemList),
    HUD_FIELD(explore, ExploreFlow, exploreFailAni),
    HUD_FIELD(explore, ExploreFlow, exploreClearAni), HUD_FIELD(explore, ExploreFlow, warningAni1),
    HUD_FIELD(explore, ExploreFlow, warningAni2),
    HUD_FIELD(explore, ExploreFlow, exploreSkillGaugeObj),
    HUD_FIELD(explore, ExploreFlow, exploreSkillActiveObj),
    HUD_FIELD(explore, ExploreFlow, exploreResultTownButton),
    // The stage select and game speed.
    HUD_FIELD(stages, StageSelect, stageSelectObj), HUD_FIELD(stages, StageSelect, stageSelectList),
    HUD_FIELD(stages, StageSelect, stageScrollbar),
    HUD_FIELD(stages, StageSelect, currentGameSpeedText),
    HUD_FIELD(stages, StageSelect, gameSpeedImage), HUD_FIELD(stages, StageSelect, gameSpeedAni),
    HUD_FIELD(stages, StageSelect, stageSelectButton));

}  // namespace vosk
