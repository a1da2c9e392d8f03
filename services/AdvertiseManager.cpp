/*
 * Plays a rewarded video and tells the caller whether the reward was earned. One request is
 * pending at a time, held in callback. It goes to the first network if that is ready, then to the
 * second if a video is loaded; otherwise a load starts and a coroutine limits the wait. Network
 * notices and the timeout end in Answer, which empties callback, so a request is answered once.
 * isWaitLoading tells late load notices from expected ones.
 */
#include "services/AdvertiseManager.h"

#include "foundation/TextManager.h"
#include "game/GameManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "ui/PopupManager.h"

namespace vosk {

namespace {

// Without a GameManager this is false, so the normal ad unit is used.
bool TestMode() {
    return GameManager::HasInstance() && GameManager::Instance()->TESTMODE;
}

void Loading(bool show) {
    if (!PopupManager::HasInstance()) return;
    if (show)
        PopupManager::Instance()->Loading();
    else
        PopupManager::Instance()->CloseLoading();
}

void Notice(const char* key) {
    if (PopupManager::HasInstance())
        PopupManager::Instance()->MessageDialogue(TextManager::Get(key));
}

}  // namespace

void AdvertiseManager::Awake() {
    Singleton::Awake();
    engine::DontDestroyOnLoad(gameObject());
}

// The old first network holds a plain pointer to this manager, so it is cleared before the network
// is let go. Resetting started_ makes the next Start connect the new pair, and a null argument is
// replaced there by the local network.
void AdvertiseManager::SetNetworks(std::unique_ptr<PlacementAdNetwork> first,
                                   std::unique_ptr<RewardedAdNetwork> second) {
    if (first_) first_->SetListener(nullptr);
    first_ = std::move(first);
    second_ = std::move(second);
    started_ = false;
}

void AdvertiseManager::Start() {
    if (!first_) first_ = std::make_unique<LocalPlacementNetwork>();
    if (!second_) second_ = std::make_unique<LocalRewardedNetwork>();
    // Start can run both from the engine and from ShowRewardVideo; the flag keeps the second call
    // from connecting the networks again.
    if (started_) return;
    started_ = true;
    second_->Initialize(UnitId());
    engine::Ref<AdvertiseManager> self(this);
    // The notices come back through a reference: a network outliving the manager reaches nothing.
    RewardedAdEvents events;
    events.loaded = [self] {
        if (self) self->HandleRewardedAdLoaded();
    };
    events.failedToLoad = [self](const std::string& m) {
        if (self) self->HandleRewardedAdFailedToLoad(m);
    };
    events.opening = [self] {
        if (self) self->HandleRewardedAdOpening();
    };
    events.earnedReward = [self](int amount, const std::string& type) {
        if (self) self->HandleUserEarnedReward(amount, type);
    };
    events.closed = [self] {
        if (self) self->HandleRewardedAdClosed();
    };
    second_->SetEvents(std::move(events));
    // The listener is set before Initialize, so a notice sent during initialisation already
    // reaches the manager.
    first_->SetListener(this);
    first_->Initialize(firstNetworkGameId, TestMode());
}

// Read afresh at each load, so a change of test mode applies to the next one. The first network is
// told the mode only in Start.
const std::string& AdvertiseManager::UnitId() const {
    return TestMode() ? testAdUnitId : adUnitId;
}

// The callback is taken out before it is called, so it may itself ask for another video without
// having its new request wiped. A second answer finds nothing: when a video closes after its
// reward, true has been delivered and the later false goes nowhere.
void AdvertiseManager::Answer(bool rewarded) {
    AdvertiseCompleteCallback answer = std::move(callback);
    callback = nullptr;
    if (answer) answer(rewarded);
}

void AdvertiseManager::ShowRewardVideo(AdvertiseCompleteCallback cb) {
    if (!started_) Start();
    engine::Debug::Log(std::string("ShowRewardVideo   ") +
                       (second_->IsLoaded() ? "True" : "False") + "//" +
                       (first_->IsReady(rewardPlacementId) ? "True" : "False"));
    // The request it replaces gets its answer: nothing more will come for it.
    Answer(false);
    // Stored before any Show or Load, since a network may report its result from inside that call.
    callback = std::move(cb);
    if (first_->IsReady(rewardPlacementId)) {
        first_->Show(rewardPlacementId);
        return;
    }
    if (second_->IsLoaded()) {
        second_->Show();
        return;
    }
    Loading(true);
    // A wait already running keeps its overlay: one overlay for the one wait.
    if (isWaitLoading) Loading(false);
    // The earlier timer is stopped so that its time limit cannot cut the new wait short.
    StopCoroutine(loadingWaitRoutine);
    isWaitLoading = true;
    loadingWaitRoutine = StartCoroutine(CheckLoading());
    // Load comes last because it may report at once: the handlers act only while isWaitLoading is
    // set, and StopWaiting needs the new routine to stop.
    second_->Load(UnitId());
}

// Adds up frame times until waitLoadingTime is reached. With a limit of 1 s and frames of 0.25 s,
// it gives up after the fourth frame.
engine::Routine AdvertiseManager::CheckLoading() {
    isWaitLoading = true;
    float elapsed = 0.f;
    for (;;) {
        // Checked before the time limit, so a wait that a notice has already ended does not also
        // report that no advert came.
        if (!isWaitLoading) co_return;
        if (elapsed >= waitLoadingTime) break;
        co_await engine::WaitForEndOfFrame();
        elapsed += engine::Time::State().deltaTime;
    }
    // Cleared before the answer, so a video that loads later is not shown unasked. StopWaiting is
    // not used here, since it would stop the very routine that is running.
    isWaitLoading = false;
    Loading(false);
    NoAdvertise();
}

// Callers check isWaitLoading first, because this closes a loading overlay without checking that
// one is open for the wait.
void AdvertiseManager::StopWaiting() {
    isWaitLoading = false;
    StopCoroutine(loadingWaitRoutine);
    Loading(false);
}

void AdvertiseManager::NoAdvertise() {
    Notice("no_advertise");
    Answer(false);
}

void AdvertiseManager::HandleRewardedAdLoaded() {
    engine::Debug::Log("HandleRewardedAdLoaded event received");
    if (!isWaitLoading) return;  // stays loaded for the next request
    StopWaiting();
    // The request stays pending while the video plays; the reward or closed notice answers it. The
    // wait was ended first so that the timeout cannot answer in the middle of the video.
    second_->Show();
}

void AdvertiseManager::HandleRewardedAdFailedToLoad(const std::string& message) {
    engine::Debug::Log("HandleRewardedAdFailedToLoad event received with message: " + message);
    // Without a wait, the request has been answered by the timeout or is not waiting for this
    // load, so the failure is only logged.
    if (!isWaitLoading) return;
    StopWaiting();
    NoAdvertise();
}

void AdvertiseManager::HandleRewardedAdOpening() {
    engine::Debug::Log("HandleRewardedAdOpening event received");
}

void AdvertiseManager::HandleUserEarnedReward(int amount, const std::string& type) {
    engine::Debug::Log("HandleRewardedAdRewarded event received for " + std::to_string(amount) +
                       " " + type);
    // Set before the answer, so a callback that reads rewardedTime sees this reward's time.
    rewardedTime = engine::Time::State().realtimeSinceStartup;
    Answer(true);
}

void AdvertiseManager::HandleRewardedAdClosed() {
    engine::Debug::Log("HandleRewardedAdClosed event received");
    // Closed before the reward: the caller learns it got nothing.
    Answer(false);
}

void AdvertiseManager::HandleRewardedAdFailedToShow(const std::string& message) {
    engine::Debug::Log("HandleRewardedAdFailedToShow event received with message: " + message);
}

// Readiness is asked through IsReady when a video is requested, so this notice has nothing to
// update.
void AdvertiseManager::OnAdsReady(const std::string&) {}
void AdvertiseManager::OnAdsDidStart(const std::string&) {}
void AdvertiseManager::OnAdsError(const std::string&) {}

// Only Finished earns the reward. Skipped and Failed take the same path: the caller gets false and
// the player sees the fail_advertise message.
void AdvertiseManager::OnAdsDidFinish(const std::string&, ShowResult result) {
    if (result == ShowResult::Finished) {
        rewardedTime = engine::Time::State().realtimeSinceStartup;
        Answer(true);
        return;
    }
    Answer(false);
    engine::Debug::Log("Video was skipped - Do NOT reward the player");
    Notice("fail_advertise");
}

ENGINE_COMPONENT(AdvertiseManager, "AdvertiseManager",
                 ENGINE_FIELD(AdvertiseManager, rewardPlacementId),
                 ENGINE_FIELD(AdvertiseManager, videoPlacementId),
                 ENGINE_FIELD(AdvertiseManager, firstNetworkGameId),
                 ENGINE_FIELD(AdvertiseManager, adUnitId),
                 ENGINE_FIELD(AdvertiseManager, testAdUnitId),
                 ENGINE_FIELD(AdvertiseManager, waitLoadingTime));

}  // namespace vosk
