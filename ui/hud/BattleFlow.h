/// The display's part for the wave battle's flow: the battle button's two steps, the deploy-again
/// and town buttons, the battle intro, the gauges, the result panel with its rewards, the
/// advert that doubles them and the repair of the field after a loss. The rewards are the game's
/// battle progress's to grant; the panel shows them. Main thread only.
#pragma once
#include <vector>

#include "game/RewardItem.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "units/Character.h"

namespace engine {
class Component;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace vosk {

class CharacterSelectList;
class GameManager;
class Markers;
class Panels;
class PlayerBar;
class RewardItemList;
class StageSelect;
class TownButtons;
class UI2DSpriteAnimation;

class BattleFlow {
public:
    /// `host` runs the intro.
    BattleFlow(engine::Component& host, PlayerBar& bar, Panels& panels, TownButtons& town,
               StageSelect& stages, Markers& markers)
        : host_(host),
          bar_(bar),
          panels_(panels),
          town_(town),
          stages_(stages),
          markers_(markers) {}
    BattleFlow(const BattleFlow&) = delete;

    /// First press: the deploy view and grid; second press: the wave starts. Ignored while the
    /// camera moves.
    void ClickBattle();
    /// Back to the deploy grid for another try.
    void ClickDeploy();
    /// Leaves the battle (a running wave is lost without a result), the explore or the arena.
    void ClickTown();
    /// The battle intro, 1.625 s whatever the game speed; then the gauges and the pause key.
    void BattleStart();
    /// The result panel with the rows the battle progress settled (a win's granted at once).
    void ShowResult(bool clear);
    /// A rewarded video doubles the win rewards, once per result panel.
    void ClickBattleResultAdvertise();
    /// Repairs the deploy field for one repair kit, after a yes.
    void ClickRepair();
    /// Takes back the coins picked up in the run.
    void ReturnGetCoin();
    void DefaultGameSpeed();
    void UpdatePlayerHPGauge(float hp);
    /// The enemy gauge's fill (0 to 1).
    void UpdateEnemyHPGauge(float hp);
    /// A kind picked in the test battle's list: one spawned now, and recorded when recording.
    void TestSelectZombie(const Character::Data& data);
    /// The rewards of the result panel shown now.
    int GetBattleRewardItemCount() const;
    /// A reward row picked up in the run, shown and granted with a win.
    void GetRewardItems(RewardItem::Type type, int id, int level, int amount);

    // --- Settings -----------------------------------------------------------------------------
    engine::Ref<engine::GameObject> resultObj;
    engine::Ref<RewardItemList> rewardItemList;
    engine::Ref<UI2DSpriteAnimation> failAni, clearAni;
    engine::Ref<engine::GameObject> repairObj, battleResultButtonObj, battleAdvertiseButtonObj;
    engine::Ref<engine::Text> battleAdvertiseRewardText;
    engine::Ref<engine::Image> battleStartBgImage;
    engine::Ref<UI2DSpriteAnimation> battleStartAni;
    engine::Ref<engine::Text> battleStartText;
    engine::Ref<engine::GameObject> battleGaugeObj, arenaGaugeObj, exploreResultObj;
    engine::Ref<engine::Image> playerGaugeImage, enemyGaugeImage;
    /// The test battle's zombie picker: every zombie kind at the wave's level.
    engine::Ref<CharacterSelectList> zombieCreateList;
    /// The result panel's deploy-again and town buttons.
    engine::Ref<engine::GameObject> deployAgainButton, resultTownButton;
    /// The intro's timing: the fade to half black, the wave text, the fade out.
    static constexpr float kIntroFadeIn = 0.5f, kIntroText = 0.875f, kIntroFadeOut = 0.25f;

    // --- State --------------------------------------------------------------------------------
    /// The town is in its deploy or battle state.
    bool isBattle = false;
    /// The last result was a win.
    bool currentBattleClear = false;

private:
    engine::Routine IntroRoutine();
    void HideResultPanels();
    void ShowBattleGauges(bool show);
    void ShowRewards();
    /// The picker shown and filled with every zombie kind, its taps spawning them.
    void ShowTestZombies(const GameManager& gm);

    engine::Component& host_;
    PlayerBar& bar_;
    Panels& panels_;
    TownButtons& town_;
    StageSelect& stages_;
    Markers& markers_;
    engine::Coroutine introRoutine_;
    /// Rises with every result panel, so an advert answer for an older panel grants nothing.
    int resultSerial_ = 0;
    /// The picker's kinds, kept while its rows show them.
    std::vector<Character::Data> testZombies_;
};

}  // namespace vosk
