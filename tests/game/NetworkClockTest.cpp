/*
 * Runs the network clock against an HTTP getter that stores each request's callback and leaves it
 * unanswered, so a test can count the fetches and hand in the time itself through SetNetworkTime.
 * Resume starts a fetch or, offline or in test mode, takes the device time at once. SetNetworkTime
 * ends the fetch and closes the loading overlay; in the town outside battle it also makes the
 * managers apply their data again. The log of recorded calls is cleared before a step whose calls
 * are checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "foundation/NetworkTime.h"
#include "game/GameParts.h"
#include "game/ManagerRecorders.h"
#include "game/NetworkClock.h"
#include "town/TownManager.h"

using namespace vosk;
using namespace vosk::test;
using S = SceneFlow::Scene;

namespace {

class NetworkClockTest : public RecordedManagersTest {
protected:
    void SetUp() override {
        RecordedManagersTest::SetUp();
        parts.hud = hud_;
        NetworkTime::SetHttpGet(
            [this](const std::string&, long, std::function<void(NetworkTime::HttpReply)> done) {
                requests.push_back(std::move(done));
            });
    }

    // The order of these members matters: parts is built on host, and clock refers into parts.
    PartsHost& host = PartsHost::Make();
    GameParts parts{host};
    NetworkClock& clock = parts.clock;
    std::vector<std::function<void(NetworkTime::HttpReply)>> requests;
};

TEST_F(NetworkClockTest, AResumeFetchesOnceAtATimeBehindTheLoadingOverlay) {
    parts.flags.NOCONNECT = false;
    clock.Resume();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(clock.isGetNetworkTime);
    EXPECT_TRUE(Called("Loading"));
    // While isGetNetworkTime is set, a further Resume sends no request; the flag falls when a time
    // arrives.
    clock.Resume();
    clock.Resume();
    EXPECT_EQ(requests.size(), 1u);

    clock.SetNetworkTime(DateTime::FromCivil(2026, 12, 15, 10, 0, 0));
    EXPECT_FALSE(clock.isGetNetworkTime);
    EXPECT_TRUE(Called("CloseLoading"));
    clock.Resume();
    EXPECT_EQ(requests.size(), 2u);
}

TEST_F(NetworkClockTest, OfflineOrInTestModeTheDeviceClockIsTakenAtOnce) {
    struct {
        bool noConnect, testMode;
    } cases[] = {{true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        parts.flags.NOCONNECT = c.noConnect;
        parts.flags.TESTMODE = c.testMode;
        calls.clear();
        DateTime before = DateTime::Now();
        clock.Resume();
        EXPECT_TRUE(requests.empty());
        EXPECT_FALSE(clock.isGetNetworkTime);
        EXPECT_TRUE(Called("CloseLoading"));
        // A second of slack on both sides allows for a clock that counts whole seconds.
        EXPECT_LE(before.AddSeconds(-1), clock.GetNetworkTime());
        EXPECT_LE(clock.GetNetworkTime(), DateTime::Now().AddSeconds(1));
    }
}

TEST_F(NetworkClockTest, TheClockCountsWholeRealSeconds) {
    DateTime t = DateTime::FromCivil(2026, 1, 1, 12, 0, 0);
    clock.SetNetworkTime(t);
    // Of the 2.5 seconds only the two full ones show; the half is not rounded up.
    rt_.Run(2.5f, 0.1f);
    EXPECT_EQ(clock.GetNetworkTime(), t.AddSeconds(2));
}

TEST_F(NetworkClockTest, TimeArrivingInTownOutsideBattleReappliesState) {
    parts.records.AdoptDesignData(std::make_shared<GameData>());
    parts.records.Adopt(std::make_shared<PlayerData>());
    calls.clear();
    clock.SetNetworkTime(DateTime::FromCivil(2026, 1, 2));
    EXPECT_FALSE(Called("Character.SetData")) << "not in the town";

    parts.scenes.GoScene(S::TOWN);
    // The scene change takes a while, so the test waits for it before the time is set.
    WaitFor([this] { return parts.scenes.CurrentScene(); }, S::TOWN);
    calls.clear();
    // The same date as before, so only the scene can explain the different result.
    clock.SetNetworkTime(DateTime::FromCivil(2026, 1, 2));
    EXPECT_TRUE(Called("Character.SetData"));
    EXPECT_TRUE(Called("UpdateAllPopup"));

    // Battle holds back the reapplying, but the overlay must still close.
    TownManager::Instance()->isBattle = true;
    calls.clear();
    clock.SetNetworkTime(DateTime::FromCivil(2026, 1, 3));
    EXPECT_FALSE(Called("Character.SetData"));
    EXPECT_TRUE(Called("CloseLoading"));
}

}  // namespace
