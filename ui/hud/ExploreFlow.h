/// The display's part for the explore run: leaving the town for the explore scene, the intro,
/// the check point count, the remaining time with its stars, the warning, the skill gauge and the
/// result panel. The run grants its loot itself; this part only shows. Main thread only.
#pragma once
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class Component;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace vosk {

class BattleFlow;
class Markers;
class Panels;
class PlayerBar;
class RewardItemList;
class SalePackages;
class TownButtons;
class UI2DSpriteAnimation;

class ExploreFlow {
public:
    /// `host` runs the intro and the warning's watcher.
    ExploreFlow(engine::Component& host, PlayerBar& bar, Panels& panels, TownButtons& town,
                SalePackages& packages, Markers& markers, BattleFlow& battle)
        : host_(host),
          bar_(bar),
          panels_(panels),
          town_(town),
          packages_(packages),
          markers_(markers),
          battle_(battle) {}
    ExploreFlow(const ExploreFlow&) = delete;

    /// The left and bottom panels slide out and the explore scene is loaded.
    void GoExplore();
    /// The intro (independent of the game speed) and the explore controls; the run's coin count
    /// and loot rows start empty.
    void ExploreStart();
    /// "current/total".
    void SetExploreCheckPointState(int total, int current);
    /// The time text and the stars lit on the display and in the result panel.
    void SetExploreRemainTime(int remain, int star);
    /// The warning animation with its looping sound until it ends; the hurry animation too
    /// when `showHurry`. Nothing outside the explore scene.
    void ShowWarning(bool showHurry);
    /// Piece i is lit while current / total > i / pieces; full, the skill is ready.
    void UpdateExploreSkill(int current, int total);
    /// Uses the explore skill while it is ready.
    void ClickExploreSkill();
    /// The result panel: a clear shows the loot picked up, a failure only the coins.
    void ShowExploreResult(bool clear);

    // --- Settings -----------------------------------------------------------------------------
    engine::Ref<engine::Image> exploreStartBgImage;
    engine::Ref<UI2DSpriteAnimation> exploreStartAni;
    engine::Ref<engine::Text> exploreStartText, exploreCheckPointText, exploreRemainTime;
    std::vector<engine::Ref<engine::GameObject>> exploreStarObjs, exploreResultStarObjs;
    engine::Ref<RewardItemList> exploreRewardItemList;
    engine::Ref<UI2DSpriteAnimation> exploreFailAni, exploreClearAni, warningAni1, warningAni2;
    std::vector<engine::Ref<engine::GameObject>> exploreSkillGaugeObj;
    engine::Ref<engine::GameObject> exploreSkillActiveObj;
    /// The result panel's way back to the town.
    engine::Ref<engine::GameObject> exploreResultTownButton;
    /// The intro's timing, the battle intro's.
    static constexpr float kIntroFadeIn = 0.5f, kIntroText = 0.875f, kIntroFadeOut = 0.25f;

private:
    engine::Routine IntroRoutine();
    engine::Routine WarningWatch();

    engine::Component& host_;
    PlayerBar& bar_;
    Panels& panels_;
    TownButtons& town_;
    SalePackages& packages_;
    Markers& markers_;
    BattleFlow& battle_;
    engine::Coroutine introRoutine_, warningWatch_;
};

}  // namespace vosk
