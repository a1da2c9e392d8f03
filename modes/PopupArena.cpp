// Sections: helpers - frame and record - ranking - deployment - opponents and gate - rewards -
// registration.
#include "modes/PopupArena.h"

#include <algorithm>

#include "foundation/GameClock.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "foundation/TimeText.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "game/CharacterManager.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/SaveManager.h"
#include "modes/ArenaPopupDeployItem.h"
#include "modes/ArenaRankItem.h"
#include "modes/ArenaRewardBoxItem.h"
#include "modes/PopupArenaDeploy.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/CloudManager.h"
#include "ui/CharacterSelectList.h"
#include "ui/PopupManager.h"
#include "ui/hud/Widgets.h"

namespace vosk {

// ---- helpers ----------------------------------------------------------------------------------

namespace {

using hud::Game;

using hud::Show;

// A label that is not set, or is gone, is passed over, so callers can draw a lobby that lacks some
// of its texts.
void Write(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* label = t.get()) label->SetText(text);
}

// This adds a listener and replaces none, so it belongs in Awake; called from Open it would add
// another action at every opening, and one tap would then run them all.
void Bind(const engine::Ref<engine::Button>& b, std::function<void()> action) {
    if (engine::Button* button = b.get()) button->onClick.AddListener(std::move(action));
}

}  // namespace

// ---- frame and record -------------------------------------------------------------------------

void PopupArena::Awake() {
    // These actions capture the plain pointer, unlike the cloud and message callbacks below, which
    // may be answered after the lobby is gone and therefore hold an engine::Ref that they test
    // first.
    Bind(closeButton, [this] { Close(); });
    Bind(topRankRefreshButton, [this] { UpdateTopRank(); });
    Bind(fightListRefreshButton, [this] { RefreshFightList(); });
    Bind(rechargeButton, [this] { ClickRechargeFightCount(); });
    Bind(removeCoolButton, [this] { ClickRemoveCoolTime(); });
    Bind(rewardBoxButton, [this] { ClickReward(); });
    Bind(rankRewardButton, [this] { ClickRankingReward(); });
}

// Starts a fresh session of the lobby: old selections and a pending fight are dropped, the local
// record is loaded, and then one of three paths follows. These are the bot run, the wait for a
// sign-in, or AskHosted at once when the record has an identity.
void PopupArena::Open(engine::Vector3 position) {
    Popup::Open(position);
    // Cloud callbacks remember this number and compare it when they answer. A list asked for in
    // opening 3 that arrives during opening 4 is dropped instead of filling the new session.
    ++opening_;
    editor_.Clear();
    fightPending_ = false;
    std::shared_ptr<PlayerArenaData> local = SaveManager::Instance()->LoadPlayerArenaData();
    // Without a stored record the lobby starts from an empty one, whose empty id makes
    // TakeIdentity look for the signed-in user.
    playerArenaData_ = local ? *local : PlayerArenaData{};

    if (ArenaPopupDeployList* list = playerDeployList.get())
        list->SetEvent([this](const Character::ArenaData& cell) { ClickDeploy(cell); });
    if (CharacterSelectList* list = characterList.get())
        list->SetEvent([this](const Character::Data& survivor) { ClickDeployCharacter(survivor); });
    // Both lists hold the same kind of record but differ in what a tap does: here it only shows
    // the deployment, while in fightingList it leads towards a fight and is subject to CanFight.
    if (ArenaRankList* list = rankingList.get())
        list->SetEvent([this](const PlayerArenaData& r) { ClickPlayerRank(r); });
    if (ArenaRankList* list = fightingList.get())
        list->SetEvent([this](const PlayerArenaData& r) { ClickPlayerFight(r); });

    // In this mode the lobby only runs SetBotData and asks for no record or ranking. UpdatePopup
    // tests the same flag, so later calls to it do nothing either.
    if (updateBot) {
        StopCoroutine(botRoutine_);
        botRoutine_ = StartCoroutine(CloudManager::Instance()->SetBotData());
        return;
    }
    if (!TakeIdentity()) {
        // Nobody is signed in to the arena yet: draw the local copy, sign in, then ask.
        DrawRecord();
        // The deployment, points and fight gate can be drawn from what is held locally. Only the
        // two lists show as loading, with their refresh buttons hidden until there is an identity
        // to ask with.
        UpdateDeploy();
        UpdateArenaPointReward();
        UpdateFightInfo();
        Show(topRankLoading, true);
        Show(fightListLoading, true);
        Show(topRankRefresh, false);
        Show(fightListRefresh, false);
        CloudManager::Instance()->SignIn("");
        StopCoroutine(signInRoutine_);
        signInRoutine_ = StartCoroutine(WaitSignIn());
        return;
    }
    AskHosted();
}

// Makes sure the record names somebody. An id already present is kept and nothing is written;
// otherwise the signed-in user's id and name are taken and saved locally at once, so the next
// opening finds them. False means that nobody is signed in yet.
bool PopupArena::TakeIdentity() {
    if (!playerArenaData_.id.empty()) return true;
    const auto& user = CloudManager::Instance()->user();
    if (!user) return false;
    playerArenaData_.id = user->id;
    playerArenaData_.nickName = user->displayName;
    SaveManager::SaveArenaData(playerArenaData_);
    return true;
}

// Polls once a frame until TakeIdentity succeeds, then continues exactly as Open does for a known
// player. The identity is tested before the time is added up, so a sign-in that completes in the
// last frame still counts.
engine::Routine PopupArena::WaitSignIn() {
    float elapsed = 0;
    for (;;) {
        co_await engine::WaitForEndOfFrame();
        if (TakeIdentity()) break;
        elapsed += engine::Time::deltaTime();
        if (elapsed >= timeOut) {
            Show(topRankLoading, false);
            Show(fightListLoading, false);
            Show(topRankRefresh, true);
            ConnectionFailed();
            co_return;
        }
    }
    AskHosted();
}

// Common continuation of Open and WaitSignIn, to be called only once the record has an id: it asks
// for the hosted data, subscribes to later changes of the record and starts the routine that draws
// them.
void PopupArena::AskHosted() {
    UpdatePopup();
    engine::Ref<PopupArena> self(this);
    CloudManager::Instance()->AddPlayerDataChanged(playerArenaData_,
                                                   [self](const PlayerArenaData& record) {
                                                       // This callback does not compare opening_, because a
                                                       // changed record is valid for whichever opening is
                                                       // current. If the lobby is gone the record is still
                                                       // saved, so the change is not lost locally.
                                                       if (PopupArena* lobby = self.get())
                                                           lobby->PlayerDataChanged(record);
                                                       else
                                                           SaveManager::SaveArenaData(record);
                                                   });
    // The watcher loops without end, so the previous one has to be stopped here or each opening
    // would leave one more running.
    StopCoroutine(changeRoutine_);
    changeRoutine_ = StartCoroutine(CheckChangePlayerData());
}

// Redraws the whole lobby and asks again for the ranking and the player's record. Besides
// AskHosted, it is called when a day ends in CheckRewardRemainTime and when Fight finds that the
// fight day is over.
void PopupArena::UpdatePopup() {
    if (updateBot) return;
    UpdateDeploy();
    DrawRecord();
    if (playerArenaData_.id.empty()) return;  // still signing in
    UpdateTopRank();
    // The player's hosted record; the opponents follow its answer.
    waitMyRank_ = true;
    // The flag is raised before the request goes out, so an answer given within the call itself is
    // not overwritten. The opponents are not asked for here, since their range depends on the rank
    // that is still to come.
    StopCoroutine(myRankRoutine_);
    myRankRoutine_ = StartCoroutine(CheckUpdateMyRank());
    engine::Ref<PopupArena> self(this);
    int64_t opening = opening_;
    CloudManager::Instance()->GetCurrentUserData(playerArenaData_,
                                                 [self, opening](const PlayerArenaData& r) {
                                                     PopupArena* lobby = self.get();
                                                     if (lobby && lobby->opening_ == opening)
                                                         lobby->SetMyRank(r);
                                                 });
    UpdateArenaPointReward();
    UpdateFightInfo();
    Show(fightListRefresh, false);
    Show(topRankRefresh, false);
}

// Stopping these three waits keeps them from reporting a time-out after the lobby has closed.
// opening_ does not change here, so an answer that comes before the next Open is still stored.
void PopupArena::Close() {
    if (isClosing()) return;
    Popup::Close();
    StopCoroutine(topRoutine_);
    StopCoroutine(myRankRoutine_);
    StopCoroutine(fightListRoutine_);
}

void PopupArena::DrawRecord() {
    Write(myRank, std::to_string(playerArenaData_.rank));
    Write(myLevel, "Lv." + std::to_string(playerArenaData_.level));
    Write(myNickname, playerArenaData_.nickName);
}

void PopupArena::ConnectionFailed() {
    // A store on this machine held by another program is not a network fault: say which.
    PopupManager::Instance()->SimpleMessage(
        TextManager::Get(CloudManager::Instance()->TroubleTextKey()));
}

// Only stores the answer; CheckUpdateTopList sees it in a later frame and draws it. An empty list
// also counts as an answer, because the wait tests whether a value is present and not how many
// rows it has.
void PopupArena::SetRankingList(const std::vector<PlayerArenaData>& list) {
    topDatas_ = list;
}

// Replaces the whole record, not just the rank, and then lowers the flag that CheckUpdateMyRank
// waits on. The order matters if the flag is ever read in between: a lowered flag means the record
// is already in place.
void PopupArena::SetMyRank(const PlayerArenaData& record) {
    playerArenaData_ = record;
    waitMyRank_ = false;
}

void PopupArena::SetFightList(const std::vector<PlayerArenaData>& list) {
    fightDatas_ = list;
}

// Saves at once but leaves the drawing to CheckChangePlayerData, so several changes arriving
// before its next turn lead to one redraw with the last record.
void PopupArena::PlayerDataChanged(const PlayerArenaData& record) {
    playerArenaData_ = record;
    SaveManager::SaveArenaData(record);
    isChangePlayerData_ = true;
}

engine::Routine PopupArena::CheckChangePlayerData() {
    for (;;) {
        co_await engine::WaitForEndOfFrame();
        if (!isChangePlayerData_) continue;
        DrawRecord();
        UpdateDeploy();
        isChangePlayerData_ = false;
        // A half-made selection refers to the deployment before the change, so it is dropped
        // together with the focus in both lists; otherwise the next tap could finish a move on
        // cells that now hold something else.
        editor_.Clear();
        if (CharacterSelectList* list = characterList.get()) list->Focus(false);
        if (ArenaPopupDeployList* list = playerDeployList.get()) list->Focus(false);
    }
}

// ---- ranking ----------------------------------------------------------------------------------

void PopupArena::UpdateTopRank() {
    Show(topRankLoading, true);
    Show(topRankRefresh, false);
    // The old list must go before the wait starts, or CheckUpdateTopList would take it for the new
    // answer in its first frame.
    topDatas_.reset();
    StopCoroutine(topRoutine_);
    topRoutine_ = StartCoroutine(CheckUpdateTopList());
    engine::Ref<PopupArena> self(this);
    int64_t opening = opening_;
    CloudManager::Instance()->GetTopRankList(
        [self, opening](const std::vector<PlayerArenaData>& list) {
            PopupArena* lobby = self.get();
            if (lobby && lobby->opening_ == opening) lobby->SetRankingList(list);
        });
}

// Not a coroutine itself: it hands back the one made by AwaitAnswer. The list is drawn before the
// loading sign goes, and on a time-out the refresh button offers another try.
engine::Routine PopupArena::CheckUpdateTopList() {
    return AwaitAnswer([this] { return topDatas_.has_value(); },
                       [this] {
                           if (ArenaRankList* list = rankingList.get())
                               list->UpdateList(*topDatas_);
                           Show(topRankLoading, false);
                       },
                       [this] {
                           Show(topRankRefresh, true);
                           ConnectionFailed();
                           Show(topRankLoading, false);
                       });
}

// Waits a frame at a time, at most `timeOut` seconds, for an answer to arrive.
engine::Routine PopupArena::AwaitAnswer(std::function<bool()> answered,
                                        std::function<void()> arrived, std::function<void()> late) {
    // The three functions are taken by value, so the coroutine keeps its own copies between
    // frames; references would dangle as soon as the caller had returned.
    float elapsed = 0;
    // A timeOut of 0 or less skips the wait and goes straight to late().
    while (timeOut > 0) {
        co_await engine::WaitForEndOfFrame();
        // The answer is tested before the time. With a timeOut of 1 and frames of 0.4 seconds,
        // elapsed reaches 0.4, 0.8 and 1.2, so the third frame ends the wait, yet an answer
        // present in that frame is still accepted.
        if (answered()) {
            arrived();
            co_return;
        }
        elapsed += engine::Time::deltaTime();
        if (elapsed >= timeOut) break;
    }
    late();
}

void PopupArena::ClickRankingReward() {
    PopupManager::Instance()->Open("arena_rank_reward");
}

void PopupArena::ClickPlayerRank(const PlayerArenaData& record) {
    // The cast gives null when the opened popup is not a PopupArenaDeploy, and then nothing is
    // filled in. The false passed below is what sets this call apart from the one in
    // ClickPlayerFight.
    if (auto* view =
            dynamic_cast<PopupArenaDeploy*>(PopupManager::Instance()->Open("arena_deploy")))
        view->SetData(record, false);
}

// Continues UpdatePopup once the player's record has arrived. GetFightList has to follow the
// answer because it derives the range of opponents from the rank, and the local copy may hold an
// older one.
engine::Routine PopupArena::CheckUpdateMyRank() {
    return AwaitAnswer([this] { return !waitMyRank_; },
                       [this] {
                           DrawRecord();
                           GetFightList();
                       },
                       [this] {
                           // No opponents are asked for until the player refreshes them; the
                           // player learns why the rank did not come.
                           Show(fightListLoading, false);
                           Show(fightListRefresh, true);
                           ConnectionFailed();
                       });
}

// ---- deployment -------------------------------------------------------------------------------

void PopupArena::UpdateDeploy() {
    // cells_ comes first because free_ is worked out from it. Both are kept as members since the
    // click handlers search them for the index to focus, so they must match what the two lists
    // show.
    cells_ = ArenaDeployEditor::Cells(playerArenaData_);
    if (ArenaPopupDeployList* list = playerDeployList.get()) list->UpdateList(cells_);
    free_ = CharacterManager::Instance()->GetArenaDeployAvailableCharacterDatas(cells_);
    if (CharacterSelectList* list = characterList.get()) list->UpdateList(free_);
}

// The editor decides what a tap on a cell amounts to, and this method only carries out the result:
// a message at a limit, a focus for a selection, or a redraw and a cloud call for a real change.
void PopupArena::ClickDeploy(const Character::ArenaData& cell) {
    ArenaDeployEditor::Outcome o = editor_.ClickCell(playerArenaData_, cell);
    ArenaPopupDeployList* grid = playerDeployList.get();
    CharacterSelectList* survivors = characterList.get();
    switch (o.result) {
        case ArenaDeployEditor::Result::TooMany:
            PopupManager::Instance()->Message(TextFormat::Format(
                TextManager::Get("arena_character_max_count"), editor_.characterMaxCount));
            return;
        case ArenaDeployEditor::Result::TooFew:
            PopupManager::Instance()->Message(TextFormat::Format(
                TextManager::Get("arena_character_min_count"), editor_.characterMinCount));
            return;
        case ArenaDeployEditor::Result::Selected:
            // The editor answers with a cell key but the list focuses by position, so the key is
            // looked up in cells_, in the order last given to the list.
            if (grid)
                for (int i = 0; i < static_cast<int>(cells_.size()); ++i)
                    if (cells_[i].key == o.key) grid->Focus(i);
            return;
        case ArenaDeployEditor::Result::Placed:
        case ArenaDeployEditor::Result::Removed:
            // Both lists are rebuilt because a survivor placed on the grid or taken off it also
            // changes who is still available. The cloud call then gets the record along with the
            // key of the cell concerned.
            UpdateDeploy();
            if (grid) grid->Focus(false);
            if (survivors) survivors->Focus(false);
            CloudManager::Instance()->ChangeDeploy(playerArenaData_, o.key);
            return;
    }
}

// Counterpart of ClickDeploy for a tap in the survivor list. Both share editor_, so a selection
// made in one list can be completed by a tap in the other.
void PopupArena::ClickDeployCharacter(const Character::Data& survivor) {
    ArenaDeployEditor::Outcome o = editor_.ClickSurvivor(playerArenaData_, survivor);
    ArenaPopupDeployList* grid = playerDeployList.get();
    CharacterSelectList* survivors = characterList.get();
    switch (o.result) {
        case ArenaDeployEditor::Result::Selected:
            if (survivors)
                for (int i = 0; i < static_cast<int>(free_.size()); ++i)
                    if (free_[i].id == survivor.id) survivors->Focus(i);
            if (grid) grid->Focus(true);
            return;
        case ArenaDeployEditor::Result::TooMany:
            PopupManager::Instance()->Message(TextFormat::Format(
                TextManager::Get("arena_character_max_count"), editor_.characterMaxCount));
            return;
        // Every outcome not named above is treated as a change and sent. A new Result value that
        // leaves the record alone therefore needs its own case here.
        default:
            CloudManager::Instance()->ChangeDeploy(playerArenaData_, o.key);
            UpdateDeploy();
            if (grid) grid->Focus(false);
            if (survivors) survivors->Focus(false);
            return;
    }
}

// ---- opponents and gate -----------------------------------------------------------------------

bool PopupArena::IsFightDay() const {
    // The weekday comes from GameClock, as do the cool time and the reward countdowns, so that all
    // of them agree on when a day changes.
    return gate_.IsFightDay(GameClock::CurrentStandardDateTime().DayOfWeek());
}

int64_t PopupArena::GetFightCoolTime() const {
    GameManager* gm = Game();
    return gate_.GetFightCoolTime(GameClock::CurrentStandardTime(),
                                  gm ? gm->GetPlayerArenaFightTime() : 0);
}

// Fights must be left and the cool time must be over; with a limit of 5, a count of 5 refuses even
// when no cool time runs. The weekday is not part of this test, so Fight checks it separately.
bool PopupArena::CanFight() const {
    GameManager* gm = Game();
    int count = gm ? gm->GetPlayerArenaFightCount() : 0;
    return count < gate_.fightCountPerDay && GetFightCoolTime() <= 0;
}

void PopupArena::ShowFightList(const std::vector<PlayerArenaData>& list) {
    if (ArenaRankList* l = fightingList.get()) l->UpdateList(list);
}

void PopupArena::GetFightList() {
    // Outside fight days nothing is asked for: the list is emptied and the loading sign removed,
    // since no wait will be started to remove it.
    if (!IsFightDay()) {
        ShowFightList({});
        Show(fightListLoading, false);
        return;
    }
    Show(fightListLoading, true);
    Show(fightListRefresh, false);
    ArenaFightGate::Window w = gate_.FightWindow(playerArenaData_.rank);
    // Cleared before the wait begins, so that opponents from an earlier request do not pass for
    // the new answer.
    fightDatas_.reset();
    StopCoroutine(fightListRoutine_);
    fightListRoutine_ = StartCoroutine(CheckUpdateFightList());
    engine::Ref<PopupArena> self(this);
    int64_t opening = opening_;
    CloudManager::Instance()->GetFightList(
        w.count, w.highRank, w.lowRank, [self, opening](const std::vector<PlayerArenaData>& list) {
            PopupArena* lobby = self.get();
            if (lobby && lobby->opening_ == opening) lobby->SetFightList(list);
        });
}

// Works like CheckUpdateTopList, but the opponents are drawn through ShowFightList, which
// UpdateFightInfo also uses to redraw the same held list later.
engine::Routine PopupArena::CheckUpdateFightList() {
    return AwaitAnswer([this] { return fightDatas_.has_value(); },
                       [this] {
                           ShowFightList(*fightDatas_);
                           Show(fightListLoading, false);
                       },
                       [this] {
                           Show(fightListRefresh, true);
                           ConnectionFailed();
                           Show(fightListLoading, false);
                       });
}

// The refresh button has two meanings: while fights remain it asks for new opponents, and once the
// day's count is used up it offers to buy the count back instead.
void PopupArena::RefreshFightList() {
    GameManager* gm = Game();
    if (!gm) return;
    if (gm->GetPlayerArenaFightCount() < gate_.fightCountPerDay) {
        GetFightList();
        return;
    }
    engine::Ref<PopupArena> self(this);
    // The price is copied into the callback, so the amount charged is the one the question showed.
    int cost = gate_.fightCountRechargeCost;
    PopupManager::Instance()->Message(TextFormat::Format(TextManager::Get("arena_recharge"), cost),
                                      true, [self, cost](bool yes) {
                                          PopupArena* lobby = self.get();
                                          if (!yes || !lobby) return;
                                          if (Game()->RechargeArenaFightCount(cost))
                                              lobby->UpdateFightInfo();
                                      });
}

// Draws everything that depends on the fight count, the clock and the reward state, and restarts
// both countdowns. Call it after anything that changes one of these, as the paid resets and
// OpenRankReward do.
void PopupArena::UpdateFightInfo() {
    GameManager* gm = Game();
    int count = gm ? gm->GetPlayerArenaFightCount() : 0;
    // The remainder is held at 0: a count of 7 against a limit of 5 shows 0, not -2.
    Write(fightRemainCountText,
          TextFormat::Format(TextManager::Get("arena_fight_count"),
                             std::max(0, gate_.fightCountPerDay - count), gate_.fightCountPerDay));
    Show(rechargeButtonObj, count >= gate_.fightCountPerDay);
    Write(rechargeCostText, std::to_string(gate_.fightCountRechargeCost));
    int64_t remain = GetFightCoolTime();
    // Stopped even when no cool time remains, so that an earlier countdown cannot go on writing
    // its text after the cool time has been bought off.
    StopCoroutine(coolRoutine_);
    Show(fightCoolObj, remain > 0);
    Show(refreshDisableObj, remain > 0);
    if (remain > 0) coolRoutine_ = StartCoroutine(CheckFightCoolTime(remain));
    // Draws the opponents already held without a new request. Before the first answer there is no
    // value, and the list is left alone.
    if (fightDatas_) ShowFightList(*fightDatas_);

    // The rank reward box.
    StopCoroutine(rewardRoutine_);
    UI2DSpriteAnimation* ani = rewardBoxAni.get();
    engine::Image* disable = rewardBoxAniDisable.get();
    // Puts the box back to its closed state. It captures locals by reference, which is fine only
    // because it is called within this method and not kept.
    auto firstFrame = [&] {
        if (!ani) return;
        ani->loop = false;
        ani->ResetToBeginning();
        ani->Pause();
    };
    // The box has three looks. On a fight day it is closed under the overlay and counts down to
    // the reward; on other days it is closed without the overlay while the reward can be taken,
    // and stands at its last frame under the overlay once it has been.
    if (IsFightDay()) {
        rewardRoutine_ = StartCoroutine(CheckRewardRemainTime(GetRewardRemainTime()));
        firstFrame();
        if (disable) {
            if (engine::Image* box = rewardBoxImage.get()) disable->SetSprite(box->sprite());
            disable->gameObject()->SetActive(true);
        }
        return;
    }
    // From here on it is not a fight day, so the countdown runs to the end of the reward period
    // instead.
    rewardRoutine_ = StartCoroutine(CheckRewardRemainTime(GetRewardCompleteRemainTime()));
    if (!gm || !gm->IsRewardArena()) {
        firstFrame();
        if (disable) disable->gameObject()->SetActive(false);
        return;
    }
    // Taken today: the open box, greyed.
    if (ani) {
        ani->Pause();
        // The test guards both the index and frames.back(), which need at least one frame; with 8
        // frames the index becomes 7.
        if (!ani->frames.empty()) {
            ani->frameIndex = static_cast<int>(ani->frames.size()) - 1;
            if (engine::Image* box = rewardBoxImage.get()) box->SetSprite(ani->frames.back());
        }
    }
    // The overlay copies the box's sprite, so this has to come after the last frame was set above;
    // earlier it would show the box as it was before.
    if (disable) {
        if (engine::Image* box = rewardBoxImage.get()) disable->SetSprite(box->sprite());
        disable->gameObject()->SetActive(true);
    }
}

// The text is written before the test, so a start value of 2 shows 2, 1 and 0 and takes two
// seconds. The value is counted down locally and the clock is not read again until the end.
engine::Routine PopupArena::CheckFightCoolTime(int64_t remain) {
    for (;;) {
        Write(fightCooltimeText, TextFormat::Format(TextManager::Get("arena_fight_cool_time"),
                                                    TimeText::GetTimeString(remain)));
        if (remain <= 0) break;
        co_await engine::WaitForSeconds(1.f);
        --remain;
    }
    // Must stay the last step, because UpdateFightInfo stops coolRoutine_, which is this routine.
    // It works out the cool time anew, so if the clock still has some left, another countdown
    // starts.
    UpdateFightInfo();
}

// Offers the same purchase as RefreshFightList does when no fights are left, but through
// PayForGate, so here the test mode applies as well.
void PopupArena::ClickRechargeFightCount() {
    PayForGate("arena_recharge", gate_.fightCountRechargeCost,
               &GameManager::RechargeArenaFightCount);
}

void PopupArena::ClickRemoveCoolTime() {
    PayForGate("arena_remove_cool", gate_.fightCoolRemoveCost,
               &GameManager::RemoveArenaFightCoolTime);
}

// A paid gate reset asks first with its price; the test mode resets free and at once.
void PopupArena::PayForGate(const char* question, int cost, bool (GameManager::*pay)(int)) {
    // The pointer to member lets both paid resets share one flow. Whichever is passed must take
    // the price and return whether the reset went through, since a false leaves the display as it
    // is.
    GameManager* gm = Game();
    if (!gm) return;
    if (gm->TESTMODE) {
        (gm->*pay)(0);
        UpdateFightInfo();
        return;
    }
    engine::Ref<PopupArena> self(this);
    PopupManager::Instance()->Message(TextFormat::Format(TextManager::Get(question), cost), true,
                                      [self, cost, pay](bool yes) {
                                          PopupArena* lobby = self.get();
                                          // The order of the tests matters: payment comes last, so
                                          // a refusal or a lobby that has gone meanwhile costs
                                          // nothing.
                                          if (yes && lobby && (Game()->*pay)(cost))
                                              lobby->UpdateFightInfo();
                                      });
}

void PopupArena::ClickPlayerFight(const PlayerArenaData& record) {
    // Tested before the view opens, and again in Fight, because the count, the cool time or the
    // day may have changed while the player was looking at the deployment.
    if (!CanFight()) return;
    if (auto* view =
            dynamic_cast<PopupArenaDeploy*>(PopupManager::Instance()->Open("arena_deploy")))
        view->SetData(record, true);
}

// Claims the fight for both sides and leaves the start to CheckFighting. fightPending_ makes a
// second call do nothing while a claim is open; the test mode passes over the day, the count and
// the cool time, but not over this.
void PopupArena::Fight(const PlayerArenaData& record) {
    GameManager* gm = Game();
    if (!gm || fightPending_) return;
    if (!gm->TESTMODE) {
        if (!IsFightDay()) {
            // The day changed while the lobby was open, so it is redrawn for the new day instead
            // of starting a fight.
            UpdatePopup();
            return;
        }
        if (!CanFight()) return;
    }
    // One claim writes both locks, or none when either is live.
    fightPending_ = true;
    // Lowered before the request, or CheckFighting could act at once on the answer to an earlier
    // claim.
    claimAnswered_ = false;
    engine::Ref<PopupArena> self(this);
    int64_t opening = opening_;
    CloudManager::Instance()->ClaimFighting(
        playerArenaData_, record,
        [self, opening](bool granted, const PlayerArenaData& player, const PlayerArenaData& enemy) {
            PopupArena* lobby = self.get();
            if (!lobby || lobby->opening_ != opening) return;
            // The results are stored first and claimAnswered_ is set last, because that flag is
            // what tells CheckFighting the other three can be read.
            lobby->claimGranted_ = granted;
            lobby->claimPlayer_ = player;
            lobby->claimEnemy_ = enemy;
            lobby->claimAnswered_ = true;
        });
    StopCoroutine(fightRoutine_);
    fightRoutine_ = StartCoroutine(CheckFighting());
}

engine::Routine PopupArena::CheckFighting() {
    // No time-out: the wait ends with the answer or with the lobby.
    while (!claimAnswered_) co_await engine::WaitForEndOfFrame();
    // Released before the result is looked at, so that after a refusal the player can try again.
    fightPending_ = false;
    if (!claimGranted_) {
        // A live lock is "already fighting"; a store that could not be reached says so.
        CloudManager* cloud = CloudManager::Instance();
        // Only a Failed status selects the trouble text; a refusal with any other status is
        // reported as a fight already under way.
        PopupManager::Instance()->Message(TextManager::Get(
            cloud->lastClaimStatus() == CloudStatus::Failed ? cloud->TroubleTextKey()
                                                            : "arena_already_fight"));
        co_return;
    }
    // The claim's copy of the record replaces the lobby's own, so both the lobby and the fight go
    // on with the state the claim returned. The lobby closes before the fight starts.
    playerArenaData_ = claimPlayer_;
    Close();
    Game()->StartArenaFight(claimPlayer_, claimEnemy_);
}

// ---- rewards ----------------------------------------------------------------------------------

engine::Vector3 PopupArena::BoxPosition(int point, int maxPoint, float width,
                                        engine::Vector3 origin) {
    // Places a box along a bar centred on x = 0. With a width of 600 and a maximum of 60, points
    // 0, 30 and 60 give x = -300, 0 and 300. The casts matter, as 30 / 60 in integers would be 0.
    // A maximum of 0 puts the box at the left end, and points above the maximum run past the right
    // end.
    float share = maxPoint > 0 ? static_cast<float>(point) / static_cast<float>(maxPoint) : 0.f;
    return {width * share - width * 0.5f, origin.y, origin.z};
}

engine::Vector3 PopupArena::GetBoxPosition(int point) const {
    GameManager* gm = Game();
    // Without a GameManager the maximum is 0, so the box lands at the left end.
    return BoxPosition(point, gm ? gm->GetArenaRewardMaxPoint() : 0, boxPositionMax,
                       defaultBoxPosition);
}

void PopupArena::UpdateArenaPointReward() {
    GameManager* gm = Game();
    if (!gm) return;
    if (ArenaRewardBoxList* list = pointRewardList.get())
        list->UpdateList(gm->GetArenaRewardDatas());
    int points = gm->GetCurrentArenaPoint();
    Write(currentArenaPointText, "MY POINT\n" + std::to_string(points) + " P");
    int max = gm->GetArenaRewardMaxPoint();
    // The same points-to-maximum share that BoxPosition uses, so gauge and boxes follow one scale:
    // 45 of 180 points fills a quarter. With no maximum the gauge is empty instead of dividing by
    // zero.
    if (engine::Image* gauge = arenaPointGauge.get())
        gauge->SetFillAmount(max > 0 ? static_cast<float>(points) / static_cast<float>(max) : 0.f);
}

// Used on fight days, and GetRewardCompleteRemainTime on the others. Both must be in seconds,
// because CheckRewardRemainTime takes off one per second.
int64_t PopupArena::GetRewardRemainTime() const {
    return gate_.GetRewardRemainTime(GameClock::CurrentStandardDateTime());
}

int64_t PopupArena::GetRewardCompleteRemainTime() const {
    return ArenaFightGate::GetRewardCompleteRemainTime(GameClock::CurrentStandardDateTime());
}

// Counts down like CheckFightCoolTime, then redraws the whole lobby, not just the gate. That call
// has to stay last, since by way of UpdateFightInfo it stops rewardRoutine_, which is this
// routine.
engine::Routine PopupArena::CheckRewardRemainTime(int64_t remain) {
    for (;;) {
        Write(rewardRemainTimeText, TimeText::GetTimeDaySecString(remain));
        if (remain <= 0) break;
        co_await engine::WaitForSeconds(1.f);
        --remain;
    }
    // Midnight of the arena clock: fight day and reward day change places.
    UpdatePopup();
}

void PopupArena::ClickReward() {
    GameManager* gm = Game();
    // The reward can be taken only outside fight days and only while it has not been taken yet.
    if (!gm || IsFightDay() || gm->IsRewardArena()) return;
    // A second tap during the animation starts it again. The reward is granted only at the end of
    // OpenRankReward, so the stopped run has granted nothing.
    StopCoroutine(rewardBoxRoutine_);
    rewardBoxRoutine_ = StartCoroutine(OpenRankReward());
}

engine::Routine PopupArena::OpenRankReward() {
    // Without an animation or frames the box is not played and the reward follows at once, so
    // missing artwork does not withhold it.
    if (UI2DSpriteAnimation* ani = rewardBoxAni.get(); ani && !ani->frames.empty()) {
        ani->loop = false;
        ani->ResetToBeginning();
        ani->Play();
        for (;;) {
            // A frame passes before each test, and the reference is read again every time because
            // the animation object may disappear during the wait; then the loop ends and the
            // reward is still given.
            co_await engine::WaitForEndOfFrame();
            UI2DSpriteAnimation* a = rewardBoxAni.get();
            if (!a || !a->isPlaying()) break;
        }
    }
    // The hosted record once it has arrived; a rank in no band grants nothing.
    if (GameManager* gm = Game()) gm->RewardArena(playerArenaData_);
    UpdateFightInfo();  // the box shows open once taken
}

// ---- registration -----------------------------------------------------------------------------

#define LOBBY_PART(accessor, Part, member) ENGINE_PART_FIELD(PopupArena, accessor, Part, member)

// Registers the lobby's settings and its references to lists, labels and buttons by field name.
// LOBBY_PART lists the limits of the deployment editor and the fight gate as fields of the lobby
// itself. A new label or button needs an entry here too, because Write and Bind pass silently over
// one that is not set.
ENGINE_COMPONENT_BASE(
    PopupArena, "PopupArena", "Popup", ENGINE_FIELD(PopupArena, timeOut),
    ENGINE_FIELD(PopupArena, updateBot), LOBBY_PART(deploy, ArenaDeployEditor, characterMinCount),
    LOBBY_PART(deploy, ArenaDeployEditor, characterMaxCount),
    LOBBY_PART(gate, ArenaFightGate, fightListNum), LOBBY_PART(gate, ArenaFightGate, rankGrades),
    LOBBY_PART(gate, ArenaFightGate, endDay), LOBBY_PART(gate, ArenaFightGate, fightCountPerDay),
    LOBBY_PART(gate, ArenaFightGate, fightCoolTime),
    LOBBY_PART(gate, ArenaFightGate, fightCoolRemoveCost),
    LOBBY_PART(gate, ArenaFightGate, fightCountRechargeCost),
    ENGINE_FIELD(PopupArena, defaultBoxPosition), ENGINE_FIELD(PopupArena, boxPositionMax),
    ENGINE_FIELD(PopupArena, playerDeployList), ENGINE_FIELD(PopupArena, characterList),
    ENGINE_FIELD(PopupArena, rankingList), ENGINE_FIELD(PopupArena, fightingList),
    ENGINE_FIELD(PopupArena, myRank), ENGINE_FIELD(PopupArena, myLevel),
    ENGINE_FIELD(PopupArena, myNickname), ENGINE_FIELD(PopupArena, topRankLoading),
    ENGINE_FIELD(PopupArena, topRankRefresh), ENGINE_FIELD(PopupArena, fightListLoading),
    ENGINE_FIELD(PopupArena, fightListRefresh), ENGINE_FIELD(PopupArena, fightRemainCountText),
    ENGINE_FIELD(PopupArena, rechargeCostText), ENGINE_FIELD(PopupArena, fightCooltimeText),
    ENGINE_FIELD(PopupArena, rechargeButtonObj), ENGINE_FIELD(PopupArena, fightCoolObj),
    ENGINE_FIELD(PopupArena, refreshDisableObj), ENGINE_FIELD(PopupArena, pointRewardList),
    ENGINE_FIELD(PopupArena, currentArenaPointText), ENGINE_FIELD(PopupArena, rewardRemainTimeText),
    ENGINE_FIELD(PopupArena, arenaPointGauge), ENGINE_FIELD(PopupArena, rewardBoxImage),
    ENGINE_FIELD(PopupArena, rewardBoxAniDisable), ENGINE_FIELD(PopupArena, rewardBoxAni),
    ENGINE_FIELD(PopupArena, closeButton), ENGINE_FIELD(PopupArena, topRankRefreshButton),
    ENGINE_FIELD(PopupArena, fightListRefreshButton), ENGINE_FIELD(PopupArena, rechargeButton),
    ENGINE_FIELD(PopupArena, removeCoolButton), ENGINE_FIELD(PopupArena, rewardBoxButton),
    ENGINE_FIELD(PopupArena, rankRewardButton));

}  // namespace vosk
