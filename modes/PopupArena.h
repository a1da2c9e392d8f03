/// The arena lobby (popup "arena"): the player's arena record with its deployment grid and the
/// survivors still free, the 20 best, the opponents that may be fought, the fight gate (fights
/// per day with a paid recharge, the cool-down after a fight start with a paid removal, fight
/// days and the reward day), the point reward boxes and the weekly rank reward box.
///
/// The hosted database answers through CloudManager on the main thread; its callbacks only fill
/// the answer fields, which the lobby's routines pick up at the end of a frame. The change
/// listener is the one place the arena record is stored locally: a deploy edit is written to the
/// hosted database and comes back through it. Each ask gives up after `timeOut` seconds and
/// says why (the store's trouble text: "connection_failed", or "arena_store_busy" when another
/// program holds the embedded store's file). Main thread only.
///
/// Sections: frame and record - ranking - deployment - opponents and gate - rewards.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "modes/ArenaDeployEditor.h"
#include "modes/ArenaFightGate.h"
#include "modes/ArenaPointRewardData.h"
#include "modes/PlayerArenaData.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "ui/Popup.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace vosk {

class ArenaPopupDeployList;
class GameManager;
class ArenaRankList;
class ArenaRewardBoxList;
class CharacterSelectList;
class UI2DSpriteAnimation;

class PopupArena : public Popup {
public:
    // ---- frame and record ---------------------------------------------------------------------

    void Awake() override;
    void Open(engine::Vector3 position) override;
    /// Redraws and asks the hosted database again (top list, own record, opponents).
    void UpdatePopup() override;
    void Close() override;

    /// Callbacks handed to CloudManager: they only keep the answer.
    void SetRankingList(const std::vector<PlayerArenaData>& list);
    void SetMyRank(const PlayerArenaData& record);
    void SetFightList(const std::vector<PlayerArenaData>& list);
    /// Every version of the player's record the hosted database delivers: kept, stored locally
    /// and drawn at the end of the frame.
    void PlayerDataChanged(const PlayerArenaData& record);

    const PlayerArenaData& playerArenaData() const { return playerArenaData_; }

    // ---- ranking ------------------------------------------------------------------------------

    void UpdateTopRank();
    void ClickRankingReward();
    /// A ranking row: its deployment, without the fight button.
    void ClickPlayerRank(const PlayerArenaData& record);

    // ---- deployment ---------------------------------------------------------------------------

    void UpdateDeploy();
    void ClickDeploy(const Character::ArenaData& cell);
    void ClickDeployCharacter(const Character::Data& survivor);
    const ArenaDeployEditor& editor() const { return editor_; }

    // ---- opponents and gate -------------------------------------------------------------------

    /// The opponent window of the player's rank and a search in it (none on the reward day).
    void GetFightList();
    /// The refresh button: a new search, or the recharge question when no fight is left.
    void RefreshFightList();
    bool IsFightDay() const;
    int64_t GetFightCoolTime() const;
    bool CanFight() const;
    void UpdateFightInfo();
    void ClickRechargeFightCount();
    void ClickRemoveCoolTime();
    /// An opponent row: its deployment with the fight button, while a fight is allowed.
    void ClickPlayerFight(const PlayerArenaData& record);
    /// Claims a fight against `record` (both locks in one step) and goes to the arena.
    void Fight(const PlayerArenaData& record);

    // ---- rewards -------------------------------------------------------------------------------

    void UpdateArenaPointReward();
    /// Where a box of `point` sits on the gauge (local to the box list).
    engine::Vector3 GetBoxPosition(int point) const;
    static engine::Vector3 BoxPosition(int point, int maxPoint, float width,
                                       engine::Vector3 origin);
    /// The rank reward box: opens on the reward day, once.
    void ClickReward();
    int64_t GetRewardRemainTime() const;
    int64_t GetRewardCompleteRemainTime() const;

    // ---- settings
    // --------------------------------------------------------------------------------

    float timeOut = 3.f;
    /// Development: opening only writes the bot records.
    bool updateBot = false;
    ArenaDeployEditor& deploy() { return editor_; }
    const ArenaDeployEditor& deploy() const { return editor_; }
    ArenaFightGate& gate() { return gate_; }
    const ArenaFightGate& gate() const { return gate_; }
    engine::Vector3 defaultBoxPosition;
    float boxPositionMax = 400.f;

    // ---- widgets
    // ---------------------------------------------------------------------------------

    engine::Ref<ArenaPopupDeployList> playerDeployList;
    engine::Ref<CharacterSelectList> characterList;
    engine::Ref<ArenaRankList> rankingList, fightingList;
    engine::Ref<engine::Text> myRank, myLevel, myNickname;
    engine::Ref<engine::GameObject> topRankLoading, topRankRefresh, fightListLoading,
        fightListRefresh;
    engine::Ref<engine::Text> fightRemainCountText, rechargeCostText, fightCooltimeText;
    engine::Ref<engine::GameObject> rechargeButtonObj, fightCoolObj, refreshDisableObj;
    engine::Ref<ArenaRewardBoxList> pointRewardList;
    engine::Ref<engine::Text> currentArenaPointText, rewardRemainTimeText;
    engine::Ref<engine::Image> arenaPointGauge, rewardBoxImage, rewardBoxAniDisable;
    engine::Ref<UI2DSpriteAnimation> rewardBoxAni;
    engine::Ref<engine::Button> closeButton, topRankRefreshButton, fightListRefreshButton,
        rechargeButton, removeCoolButton, rewardBoxButton, rankRewardButton;

private:
    void DrawRecord();
    void ShowFightList(const std::vector<PlayerArenaData>& list);
    /// Gives the record the signed-in user's id when it has none; false while nobody is.
    bool TakeIdentity();
    void AskHosted();
    void ConnectionFailed();

    engine::Routine CheckUpdateTopList();
    engine::Routine CheckUpdateMyRank();
    engine::Routine CheckUpdateFightList();
    void PayForGate(const char* question, int cost, bool (GameManager::*pay)(int));
    engine::Routine AwaitAnswer(std::function<bool()> answered, std::function<void()> arrived,
                                std::function<void()> late);
    engine::Routine CheckChangePlayerData();
    engine::Routine CheckFighting();
    engine::Routine CheckFightCoolTime(int64_t remain);
    engine::Routine CheckRewardRemainTime(int64_t remain);
    engine::Routine WaitSignIn();
    engine::Routine OpenRankReward();

    PlayerArenaData playerArenaData_;
    std::optional<std::vector<PlayerArenaData>> topDatas_;
    std::optional<std::vector<PlayerArenaData>> fightDatas_;
    bool waitMyRank_ = false;
    bool isChangePlayerData_ = false;
    std::vector<Character::ArenaData> cells_;
    std::vector<Character::Data> free_;

    // The running fight claim.
    bool fightPending_ = false;
    bool claimAnswered_ = false;
    bool claimGranted_ = false;
    PlayerArenaData claimPlayer_, claimEnemy_;

    ArenaDeployEditor editor_;
    ArenaFightGate gate_;
    /// Bumped by every opening: answers to an older opening are dropped.
    int64_t opening_ = 0;

    engine::Coroutine topRoutine_, myRankRoutine_, fightListRoutine_, fightRoutine_, coolRoutine_,
        rewardRoutine_, changeRoutine_, signInRoutine_, botRoutine_, rewardBoxRoutine_;
};

}  // namespace vosk
