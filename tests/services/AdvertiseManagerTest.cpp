// The advert manager over two scripted networks: which network plays, the wait for the second
// one behind the loading overlay, the notices, and every request answered exactly once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "services/AdvertiseManager.h"
#include "ui/PopupManager.h"

namespace vosk {
namespace {

// Stands in for the popup manager and keeps a tally instead of showing anything. Open hands back
// null, so the manager under test has to cope without a popup. `loading` is calls to Loading minus
// calls to CloseLoading: 1 means one overlay is open, and an unmatched close would show as -1.
class RecordingPopups : public PopupManager {
public:
    Popup* Open(const std::string& name) override {
        opened.push_back(name);
        return nullptr;
    }
    void Loading() override { ++loading; }
    void CloseLoading() override { --loading; }
    int Notices() const {
        return static_cast<int>(std::count(opened.begin(), opened.end(), "dialogue_bottom"));
    }
    std::vector<std::string> opened;
    int loading = 0;
};

// Show just notes the placement, so a video here lasts until the test calls the listener itself.
// Readiness also depends on the name: any placement other than "rewardedVideo" is not ready even
// with `ready` set.
struct FirstNetwork : PlacementAdNetwork {
    void Initialize(const std::string&, bool) override {}
    void SetListener(PlacementAdListener* l) override { listener = l; }
    bool IsReady(const std::string& placement) const override {
        return ready && placement == "rewardedVideo";
    }
    void Show(const std::string& placement) override { shown.push_back(placement); }
    PlacementAdListener* listener = nullptr;
    bool ready = false;
    std::vector<std::string> shown;
};

// Load completes nothing by itself. A test decides when and how a load ends by firing one of the
// stored events.
struct SecondNetwork : RewardedAdNetwork {
    void Initialize(const std::string&) override {}
    void SetEvents(RewardedAdEvents e) override { events = std::move(e); }
    void Load(const std::string& id) override { loads.push_back(id); }
    bool IsLoaded() const override { return loaded; }
    // Showing uses up the video, so a later IsLoaded says no until a test sets `loaded` again.
    void Show() override {
        ++shows;
        loaded = false;
    }
    RewardedAdEvents events;
    bool loaded = false;
    int shows = 0;
    std::vector<std::string> loads;
};

class AdvertiseManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEchoToStderr(false);
        popups = engine::GameObject::Create("PopupManager")->AddComponent<RecordingPopups>();
        ads = engine::GameObject::Create("AdvertiseManager")->AddComponent<AdvertiseManager>();
        auto f = std::make_unique<FirstNetwork>();
        auto s = std::make_unique<SecondNetwork>();
        // The raw pointers are taken before the move, because afterwards `f` and `s` are empty.
        // They stay usable while the manager keeps the networks.
        first = f.get();
        second = s.get();
        ads->adUnitId = "unit";
        ads->SetNetworks(std::move(f), std::move(s));
        Run(0.1f);  // Start wires the networks
    }
    // Advances the engine in steps of a sixtieth of a second, so Run(1.f) is about 60 frames.
    void Run(float seconds) { rt.Run(seconds, 1.f / 60.f); }
    /// A request whose answers are recorded in `answers`.
    void Request(std::vector<bool>& answers) {
        // The vector is captured by reference and must live for as long as an answer can still
        // arrive.
        ads->ShowRewardVideo([&answers](bool r) { answers.push_back(r); });
    }

    // A member rather than a local of SetUp, so the runtime exists before the first GameObject is
    // created and lasts through the test body.
    engine::Runtime rt;
    RecordingPopups* popups = nullptr;
    AdvertiseManager* ads = nullptr;
    FirstNetwork* first = nullptr;
    SecondNetwork* second = nullptr;
};

TEST_F(AdvertiseManagerTest, AReadyFirstNetworkPlaysEvenWhenTheSecondHoldsAVideo) {
    first->ready = true;
    second->loaded = true;
    std::vector<bool> answers;
    Request(answers);
    EXPECT_EQ(first->shown, std::vector<std::string>{"rewardedVideo"});
    EXPECT_EQ(second->shows, 0);
    first->listener->OnAdsDidFinish("rewardedVideo", ShowResult::Finished);
    first->listener->OnAdsDidFinish("rewardedVideo", ShowResult::Finished);  // a repeated notice
    EXPECT_EQ(answers, std::vector<bool>{true}) << "answered exactly once";
}

TEST_F(AdvertiseManagerTest, ASkippedVideoAnswersFalseWithTheFailNotice) {
    first->ready = true;
    std::vector<bool> answers;
    Request(answers);
    first->listener->OnAdsDidFinish("rewardedVideo", ShowResult::Skipped);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(popups->Notices(), 1);
}

TEST_F(AdvertiseManagerTest, ALoadWithinTheWaitClosesTheOverlayAndPlaysAtOnce) {
    std::vector<bool> answers;
    Request(answers);
    EXPECT_EQ(popups->loading, 1);
    EXPECT_EQ(second->loads, std::vector<std::string>{"unit"});
    Run(1.f);
    // `loaded` is still false here, so the play that follows comes from the event itself and not
    // from a later look at IsLoaded.
    second->events.loaded();
    EXPECT_EQ(popups->loading, 0);
    EXPECT_EQ(second->shows, 1);
    // Reward first, then close: the request ends with a single true, and the close does not add a
    // false after it.
    second->events.earnedReward(1, "coin");
    second->events.closed();
    EXPECT_EQ(answers, std::vector<bool>{true});
    // Long enough for the original wait to have run out, so a timer left running would show its
    // notice here.
    Run(5.f);
    EXPECT_EQ(popups->Notices(), 0) << "the finished wait shows no notice later";
}

TEST_F(AdvertiseManagerTest, NothingLoadedWithinTheWaitShowsNoAdvertAndALateLoadPlaysNothing) {
    std::vector<bool> answers;
    Request(answers);
    // The two runs bracket the length of the wait: the overlay is still up after 2.5 seconds and
    // gone after 3.5.
    Run(2.5f);
    EXPECT_EQ(popups->loading, 1) << "still waiting";
    EXPECT_TRUE(answers.empty());
    Run(1.f);
    EXPECT_EQ(popups->loading, 0);
    EXPECT_EQ(popups->Notices(), 1);
    EXPECT_EQ(answers, std::vector<bool>{false});
    second->loaded = true;
    // The request has already been answered false, so playing now would show an advert nobody is
    // waiting for. The video stays loaded and the next request plays it at once.
    second->events.loaded();
    EXPECT_EQ(second->shows, 0) << "kept for the next request";
    std::vector<bool> next;
    Request(next);
    EXPECT_EQ(second->shows, 1);
}

TEST_F(AdvertiseManagerTest, AFailedLoadDuringTheWaitEndsItWithTheNotice) {
    std::vector<bool> answers;
    Request(answers);
    // No time passes between the request and the failure, so the notice and the answer come from
    // the event and not from the timer.
    second->events.failedToLoad("no fill");
    EXPECT_EQ(popups->loading, 0);
    EXPECT_EQ(popups->Notices(), 1);
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(AdvertiseManagerTest, AReplacedRequestIsAnsweredFalseAndOnlyTheLaterGetsTheReward) {
    first->ready = true;
    std::vector<bool> a, b;
    Request(a);
    // The second request answers the first one false straight away, before any video has ended.
    // The finish that follows then belongs to `b` alone.
    Request(b);
    EXPECT_EQ(a, std::vector<bool>{false});
    first->listener->OnAdsDidFinish("rewardedVideo", ShowResult::Finished);
    EXPECT_EQ(a, std::vector<bool>{false});
    EXPECT_EQ(b, std::vector<bool>{true});
}

TEST_F(AdvertiseManagerTest, ASecondVideoClosedBeforeItsRewardAnswersFalse) {
    second->loaded = true;
    std::vector<bool> answers;
    Request(answers);
    // A close with no earnedReward before it means the player left early, which counts as no
    // reward.
    second->events.closed();
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(AdvertiseManagerTest, ANewRequestDuringAWaitRestartsItWithOneOverlay) {
    std::vector<bool> a, b;
    Request(a);
    Run(2.f);
    Request(b);
    EXPECT_EQ(popups->loading, 1);
    // Four seconds after the first request but two after the second. With the old timer still
    // running, the wait would be over by now. The next 1.5 seconds bring the second wait to 3.5,
    // past its end.
    Run(2.f);
    EXPECT_TRUE(b.empty()) << "the wait started over";
    Run(1.5f);
    EXPECT_EQ(popups->loading, 0);
    EXPECT_EQ(a, std::vector<bool>{false});
    EXPECT_EQ(b, std::vector<bool>{false});
}

}  // namespace
}  // namespace vosk
