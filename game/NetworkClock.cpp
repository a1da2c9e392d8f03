#include "game/NetworkClock.h"

#include <cmath>
#include <cstdint>

#include "foundation/DevLog.h"
#include "foundation/NetworkTime.h"
#include "game/Promotions.h"
#include "game/SceneFlow.h"
#include "platform/core/Component.h"
#include "platform/core/Time.h"
#include "town/TownManager.h"
#include "ui/PopupManager.h"

namespace vosk {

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
        SetNetworkTime(DateTime::Now());
}

}  // namespace vosk
