#include "game/NetworkClock.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "foundation/DevLog.h"
#include "foundation/NetworkTime.h"
#include "game/Promotions.h"
#include "game/SceneFlow.h"
#include "platform/core/Component.h"
#include "platform/core/Time.h"
#include "town/TownManager.h"
#include "ui/PopupManager.h"

namespace vosk {

namespace {
// Offline the device clock stands in for the time server. VOSK_CLOCK (universal seconds since
// 1970) starts it at that moment instead, so a scripted play meets the same arena day on every
// run; it goes on from there at the device clock's pace.
DateTime OfflineNow() {
    static const int64_t offset = [] {
        const char* v = std::getenv("VOSK_CLOCK");
        if (!v || !*v) return int64_t{0};
        char* end = nullptr;
        long long seconds = std::strtoll(v, &end, 10);
        if (*end || seconds <= 0) {
            DevLog::LogError(std::string("VOSK_CLOCK is not a count of seconds: ") + v);
            return int64_t{0};
        }
        return DateTime::FromUnixSeconds(seconds, DateTimeKind::Utc).ticks -
               DateTime::UtcNow().ticks;
    }();
    if (offset == 0) return DateTime::Now();
    return DateTime(DateTime::UtcNow().ticks + offset, DateTimeKind::Utc).ToLocalTime();
}
}  // namespace

DateTime NetworkClock::GetNetworkTime() const {
    double elapsed = engine::Time::realtimeSinceStartup() - setTime_;
    return currentDateTime_.AddSeconds(static_cast<int64_t>(std::floor(elapsed)));
}

void NetworkClock::SetNetworkTime(DateTime time) {
    isGetNetworkTime = false;
    currentDateTime_ = time;
    setTime_ = engine::Time::realtimeSinceStartup();
    DateTime local = time.kind == DateTimeKind::Utc ? time.ToLocalTime() : time;
    DevLog::Log("SetNetworkTime   " + local.ToString().substr(0, 10) + "//" +
                local.ToString().substr(11) + "//" + time.ToUniversalTime().ToString());
    promotions_.PackageWaitOpen();
    PopupManager::Instance()->CloseLoading();
    if (scenes_.CurrentScene() == SceneFlow::Scene::TOWN &&
        !(TownManager::HasInstance() && TownManager::Instance()->isBattle)) {
        scenes_.InitGameData();
        PopupManager::Instance()->UpdateAllPopup();
    }
}

void NetworkClock::Resume() {
    if (isGetNetworkTime) return;  // one fetch at a time
    PopupManager::Instance()->Loading();
    isGetNetworkTime = true;
    if (!flags_.TESTMODE && !flags_.NOCONNECT)
        host_.StartCoroutine(NetworkTime::GetNetworkTime());
    else
        SetNetworkTime(OfflineNow());
}

}  // namespace vosk
