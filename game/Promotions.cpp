/*
 * Runs the game's giveaways: coin drop chance, daily check-in, advert rewards and sale packages.
 * Progress lives in the player record, which is looked up again on each call; without one, getters
 * return a neutral value and the reward methods do nothing. Rewards are paid through GameManager,
 * while the reward popup only displays them, so a missing popup does not stop a payment. Days are
 * compared as GetToday strings. UpdateCoinRewardAdvertise has to run before the advert counters
 * are read on a new day, because the getters do not reset them.
 */
#include "game/Promotions.h"

#include <algorithm>
#include <cmath>

#include "battle/BattleManager.h"
#include "foundation/GameClock.h"
#include "foundation/RandomPick.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "game/GameHud.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game/TutorialManager.h"
#include "platform/core/Log.h"
#include "town/TownManager.h"
#include "ui/GameUIManager.h"
#include "ui/PopupManager.h"
#include "ui/PopupReward.h"

namespace vosk {

namespace {

// Tests HasInstance first, so callers get null when there is no manager.
GameManager* Manager() {
    return GameManager::HasInstance() ? GameManager::Instance() : nullptr;
}

// The manager keeps ownership. Fetch the pointer again for each use instead of storing it.
PlayerData* PlayerRecord() {
    GameManager* gm = Manager();
    return gm ? gm->playerData.get() : nullptr;
}

// Check-in rewards pass force as false and bought contents pass true. Without a manager the row is
// dropped silently.
void Grant(const RewardItem::Data& row, bool force) {
    if (GameManager* gm = Manager()) gm->ChargeReward(row, force);
}

}  // namespace

// --- Coin drops --------------------------------------------------------------------------------

int Promotions::CoinDropRate(int hqLevel) {
    // Halves go to the even neighbour: level 3 gives 30 + 10.5 -> 40.
    return static_cast<int>(
        std::nearbyint(kCoinDropRateMin + hqLevel * 0.05 * (kCoinDropRateMax - kCoinDropRateMin)));
}

// The rate is cached, so this must run again when the HQ level changes. The minimum is set first
// and stays if there is no record or no HQ. Level 4 gives 30 + 14 = 44, and level 20 reaches 100.
void Promotions::UpdateCoinDropRate() {
    currentCoinDropRate = kCoinDropRateMin;
    const PlayerData* p = PlayerRecord();
    if (!p) return;
    auto hq = p->buildingDatas.find(static_cast<int>(Building::Type::HQ));
    if (hq != p->buildingDatas.end()) currentCoinDropRate = CoinDropRate(hq->second.level);
}

bool Promotions::IsCoinDrop() const {
    // Drawn before any test, so each call uses exactly one random number.
    int r = RandomPick::RandomRange(0, 100);
    const PlayerData* p = PlayerRecord();
    // A replay is a started battle in the town whose wave was cleared before. With currentWaves at
    // 5, clearWaves at 4 is normal progress and 5 is a replay. A non-null record also proves that
    // the GameManager instance exists.
    bool replayBattle = p && GameManager::Instance()->CurrentScene() == SceneId::TOWN &&
                        BattleManager::HasInstance() && BattleManager::Instance()->isStartGame &&
                        p->clearWaves >= p->currentWaves;
    // Replays drop coins at 30% of the normal rate: 30 becomes 9, and 44 becomes 13.2, rounded to
    // 13.
    if (replayBattle) return r < static_cast<int>(std::nearbyint(currentCoinDropRate * 0.3));
    return r < currentCoinDropRate;
}

// --- Reward popup ------------------------------------------------------------------------------

PopupReward* Promotions::OpenReward(const std::string& message) {
    // Null means there is no popup manager or "reward" did not open as a PopupReward, so callers
    // test the result before filling it.
    if (!PopupManager::HasInstance()) return nullptr;
    auto* popup = dynamic_cast<PopupReward*>(PopupManager::Instance()->Open("reward"));
    (void)message;
    return popup;
}

// --- Daily check-in ----------------------------------------------------------------------------

void Promotions::CheckDailyCheck() {
    // No check-in is offered while the tutorial runs.
    if (TutorialManager::HasInstance() && TutorialManager::Instance()->isTutorial) return;
    PlayerData* p = PlayerRecord();
    if (!p) return;
    // A finished cycle starts over; a bonus not taken by now is lost.
    if (p->dailyCheckCount >= static_cast<int>(dailyCheckRewards.size())) p->dailyCheckCount = 0;
    // If today's reward is taken, the sale packages come up at once. Otherwise the check-in popup
    // opens, and RewardDailyCheck brings up the packages after the claim.
    if (IsRewardDailyCheck()) {
        if (GameUIManager* hud = Hud()) hud->UpdatePackagePopup();
    } else if (PopupManager::HasInstance()) {
        PopupManager::Instance()->Open("daily_check");
    }
}

// True means today's reward has already been taken, not that one is waiting. An empty last day
// counts as not taken.
bool Promotions::IsRewardDailyCheck() const {
    const PlayerData* p = PlayerRecord();
    if (!p) return true;  // nothing to claim without a record
    return !p->dailyCheckRewardLastDay.empty() &&
           p->dailyCheckRewardLastDay == GameClock::GetToday();
}

// True means there is no bonus to take now: the cycle is unfinished or the bonus was taken today.
// With seven daily rewards, a count of 6 gives true, and a count of 7 leaves it to the day.
bool Promotions::IsRewardTotalDailyCheck() const {
    const PlayerData* p = PlayerRecord();
    if (!p) return true;
    if (p->dailyCheckCount < static_cast<int>(dailyCheckRewards.size())) return true;
    return p->dailyCheckTotalRewardDay == GameClock::GetToday();
}

// The exact opposite of IsRewardTotalDailyCheck, also without a record. Change the two together.
bool Promotions::IsAvailableTotalDailCheckReward() const {
    const PlayerData* p = PlayerRecord();
    return p && p->dailyCheckCount >= static_cast<int>(dailyCheckRewards.size()) &&
           p->dailyCheckTotalRewardDay != GameClock::GetToday();
}

int Promotions::GetCurrentDailyCheckCount() const {
    const PlayerData* p = PlayerRecord();
    return p ? p->dailyCheckCount : 0;
}

// Does not test whether today's reward was taken; the caller has to ask IsRewardDailyCheck first.
void Promotions::RewardDailyCheck() {
    PlayerData* p = PlayerRecord();
    if (!p) return;
    // The count of days taken doubles as the index of the next reward. A count of 2 pays the third
    // entry, and the message says 3.
    const int index = p->dailyCheckCount;
    PopupReward::Data data;
    data.message = TextFormat::Format(TextManager::Get("reward_daily_check_message"), {index + 1});
    if (index >= 0 && index < static_cast<int>(dailyCheckRewards.size()))
        for (const RewardItem::Data& row : dailyCheckRewards[static_cast<size_t>(index)].rewards) {
            Grant(row, false);
            data.rewards.push_back(row);
        }
    if (PopupReward* popup = OpenReward(data.message)) {
        popup->SetData(data);
        // The sale packages are offered once the reward popup goes.
        popup->SetCompleteAction([] {
            if (GameUIManager* hud = Hud()) hud->UpdatePackagePopup();
        });
    }
    // The count and day must be set before UpdateDailyCheckNew, which reads both. Saving comes
    // last so that the rewards and the claim are stored together.
    p->dailyCheckCount = index + 1;
    p->dailyCheckRewardLastDay = GameClock::GetToday();
    UpdateDailyCheckNew();
    if (GameManager* gm = Manager()) gm->SaveGame();
}

// Leaves dailyCheckCount at the full cycle; CheckDailyCheck starts it over. Until then the stored
// day is what blocks a second claim.
void Promotions::RewardTotalDailyCheck() {
    PlayerData* p = PlayerRecord();
    if (!p) return;
    PopupReward::Data data;
    data.message = TextManager::Get("reward_message");
    for (const RewardItem::Data& row : dailyCheckTotalReward.rewards) {
        Grant(row, false);
        data.rewards.push_back(row);
    }
    PopupReward* popup = OpenReward(data.message);
    p->dailyCheckTotalRewardDay = GameClock::GetToday();
    UpdateDailyCheckNew();
    if (popup) popup->SetData(data);
}

// Both tests return true for "nothing to take", hence the negations: the badge is lit if either
// reward is open.
void Promotions::UpdateDailyCheckNew() const {
    if (GameUIManager* hud = Hud())
        hud->DailyCheckNew(!IsRewardDailyCheck() || !IsRewardTotalDailyCheck());
}

// --- Advert rewards ----------------------------------------------------------------------------

int Promotions::RemainTime(int64_t stamp, int64_t now, int term) {
    // A stamp of 0 means the advert was not used yet, so there is no wait.
    if (stamp <= 0) return 0;
    // The unsigned 32-bit subtraction wraps instead of overflowing, and the cast restores the
    // sign, so the result is right while the real gap fits in 32 signed bits. With stamp 1000 and
    // term 300, a clock of 1100 leaves 200 and one of 1300 leaves 0.
    const int32_t elapsed =
        static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(stamp));
    return elapsed < term ? term - elapsed : 0;
}

void Promotions::UpdateCoinRewardAdvertise() {
    PlayerData* p = PlayerRecord();
    if (!p) return;
    const std::string today = GameClock::GetToday();
    engine::Debug::Log("UpdateCoinRewardAdvertise   " + p->coinRewardAdLastDay.value_or("") + "//" +
                       today);
    // A record without a stored day differs from any date, so it is reset too. This one day stamp
    // covers both the coin and the boosting advert.
    if (p->coinRewardAdLastDay == today) return;
    p->coinRewardAdLastDay = today;
    p->coinRewardAdTime = 0;
    p->coinRewardAdCount = 0;
    p->adRewardTime = 0;
    p->adRewardViewCount = 0;
}

// Returns 0 both when the wait is over and when there is no record.
int Promotions::GetCoinRewardRemainTime() const {
    const PlayerData* p = PlayerRecord();
    return p ? RemainTime(p->coinRewardAdTime, GameClock::CurrentTime(), coinRewardAdvertiseTerm)
             : 0;
}

int Promotions::GetBoostingRewardRemainTime() const {
    const PlayerData* p = PlayerRecord();
    return p ? RemainTime(p->adRewardTime, GameClock::CurrentTime(), boostingRewardAdvertiseTerm)
             : 0;
}

int Promotions::GetCoinRewardCurrentCount() const {
    const PlayerData* p = PlayerRecord();
    return p ? p->coinRewardAdCount : 0;
}

int Promotions::GetBoostingRewardCurrentCount() const {
    const PlayerData* p = PlayerRecord();
    return p ? p->adRewardViewCount : 0;
}

// Each advert watched today moves one entry along the list, and the last entry repeats. With
// amounts 10, 20 and 30, a count of 1 pays 20 and a count of 5 pays 30. A negative count is
// treated as 0, and an empty list pays nothing.
int Promotions::GetCoinRewardCurrentCoin() const {
    if (coinRewardAdvertise.empty()) return 0;
    const int count = std::max(0, GetCoinRewardCurrentCount());
    return count < static_cast<int>(coinRewardAdvertise.size())
               ? coinRewardAdvertise[static_cast<size_t>(count)]
               : coinRewardAdvertise.back();
}

int Promotions::GetBoostringRewardCurrent() const {
    const int count = GetCoinRewardCurrentCount();
    return count >= 0 && count < static_cast<int>(coinRewardAdvertise.size())
               ? coinRewardAdvertise[static_cast<size_t>(count)]
               : 0;
}

void Promotions::SetCoinRewardAdTime(int64_t time) {
    PlayerData* p = PlayerRecord();
    if (!p) return;
    RewardItem::Data coin;
    coin.type = RewardItem::Type::COIN;
    // Read before the count goes up, or the popup and the payment would both use the next entry's
    // amount.
    coin.amount = GetCoinRewardCurrentCoin();
    const std::string message = TextManager::Get("success_rewarded_advertise");
    if (PopupReward* popup = OpenReward(message)) popup->SetData({message, {coin}});
    // Starts the wait that GetCoinRewardRemainTime measures.
    p->coinRewardAdTime = time;
    p->coinRewardAdCount += 1;
    if (GameManager* gm = Manager()) gm->ChargeCoin(coin.amount);
}

void Promotions::SetBoostingRewardAdTime(int64_t time) {
    PlayerData* p = PlayerRecord();
    if (!p) return;
    const std::string message = TextManager::Get("success_rewarded_advertise");
    if (PopupReward* popup = OpenReward(message)) popup->SetData({message, {advertiseRewardData}});
    p->adRewardTime = time;
    p->adRewardViewCount += 1;
    // The boost takes its level and amount from the same reward data the popup shows.
    if (GameManager* gm = Manager())
        gm->UseBoosting(advertiseRewardData.level, advertiseRewardData.amount);
}

int64_t Promotions::GetAdRewardTime() const {
    const PlayerData* p = PlayerRecord();
    return p ? p->adRewardTime : 0;
}

// This is the stamp behind GetBoostingRewardRemainTime, so setting it moves that wait. Unlike
// SetBoostingRewardAdTime, it pays nothing and leaves the view count alone.
void Promotions::SetAdRewardTime(int64_t time) {
    if (PlayerData* p = PlayerRecord()) p->adRewardTime = time;
}

// --- Sale packages -----------------------------------------------------------------------------

namespace {
void UpdatePackageList() {
    if (GameUIManager* hud = Hud()) hud->UpdatePackageList();
}
}  // namespace

// The loop does not stop at the first match, so every package with this id opens. The HUD list is
// refreshed even if none matched.
void Promotions::PackageOpen(const std::string& id) {
    for (SalePackageData& d : packageDatas)
        if (d.id == id) d.Open();
    UpdatePackageList();
}

void Promotions::PackageOpen(const std::string& id, int64_t time) {
    for (SalePackageData& d : packageDatas)
        if (d.id == id) d.Open(time);
    UpdatePackageList();
}

void Promotions::PackageForceOpen(const std::string& id, const std::string& time) {
    for (SalePackageData& d : packageDatas)
        if (d.id == id) d.ForceOpen(time);
    UpdatePackageList();
}

void Promotions::PackageWaitOpen() {
    for (SalePackageData& d : packageDatas) d.WaitOpen();
}

bool Promotions::IsBoughtPackage(const std::string& id) const {
    const PlayerData* p = PlayerRecord();
    return p && std::find(p->buyPackages.begin(), p->buyPackages.end(), id) != p->buyPackages.end();
}

std::vector<SalePackageData> Promotions::GetCurrentPackageData() const {
    std::vector<SalePackageData> list;
    if (!PlayerRecord()) return list;
    for (const SalePackageData& d : packageDatas) {
        const int remain = d.GetRemainTime();
        engine::Debug::Log("GetCurrentPackageData   " + d.id + "//" +
                           (d.IsOpen() ? "True" : "False") + "//" + std::to_string(remain));
        // GetCurrentSalePackageData takes the packages with time remaining and this takes the
        // rest. For a given remaining time, an open, unbought package is therefore in exactly one
        // of the two lists.
        if (d.IsOpen() && !IsBoughtPackage(d.id) && remain < 1) list.push_back(d);
    }
    return list;
}

std::vector<SalePackageData> Promotions::GetCurrentSalePackageData() const {
    std::vector<SalePackageData> list;
    if (!PlayerRecord()) return list;
    for (const SalePackageData& d : packageDatas) {
        const int remain = d.GetRemainTime();
        engine::Debug::Log("GetCurrentSalePackageData   " + d.id + "//" +
                           (d.IsOpen() ? "True" : "False") + "//" + std::to_string(remain));
        if (d.IsOpen() && !IsBoughtPackage(d.id) && remain > 0) list.push_back(d);
    }
    return list;
}

// Looks the id up in both lists: packageDatas holds the one-time packages, salePackageDatas those
// that can be bought again.
void Promotions::BuyPackage(const std::string& id) {
    // Copies: a grant may refresh views that read the lists.
    const std::vector<SalePackageData> once = packageDatas;
    // A purchase reported under a package's originId counts as well, but it is recorded under the
    // package's own id. The empty test keeps packages without an originId from matching through
    // that field.
    for (const SalePackageData& d : once)
        if (d.id == id || (!d.originId.empty() && d.originId == id)) BuyPackageData(d);
    const std::vector<SalePackageData> shop = salePackageDatas;
    for (const SalePackageData& d : shop)
        if (d.id == id) BuySalePackageData(d);
    if (PopupManager::HasInstance()) PopupManager::Instance()->UpdateAllPopup();
}

// Does not check for a record, so both callers do that first. The contents are granted whether or
// not the popup opened.
void Promotions::GrantPackage(const SalePackageData& data) {
    const std::string message =
        TextFormat::Format(TextManager::Get("success_purchase"), {TextManager::Get(data.name)});
    if (PopupReward* popup = OpenReward(message)) popup->SetData({message, data.rewardDatas});
    // Bought contents are not capped by the warehouse.
    for (const RewardItem::Data& row : data.rewardDatas) Grant(row, true);
}

void Promotions::BuyPackageData(const SalePackageData& data) {
    PlayerData* p = PlayerRecord();
    if (!p) return;
    // A one-time package is granted once, however often the purchase is reported.
    if (IsBoughtPackage(data.id)) {
        engine::Debug::LogWarning("BuyPackageData: " + data.id + " was bought already");
        return;
    }
    GrantPackage(data);
    // Must come before the HUD refresh below, since the package getters leave out ids found in
    // buyPackages.
    p->buyPackages.push_back(data.id);
    if (TownManager::HasInstance()) TownManager::Instance()->UpdateCharacters();
    if (GameUIManager* hud = Hud()) {
        hud->UpdatePackageList();
        hud->UpdateState(p);
    }
}

// Leaves no mark in the record, so each call grants the contents again. Without a record it
// returns before a popup could show rewards that cannot be paid.
void Promotions::BuySalePackageData(const SalePackageData& data) {
    if (!PlayerRecord()) return;
    GrantPackage(data);
}

}  // namespace vosk
