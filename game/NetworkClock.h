/// The network clock the game clock reads: the last fetched date-time plus the whole seconds of
/// real time since it was stored. A resume fetches it again (the device clock when offline or in
/// test mode); its arrival closes the loading overlay and refreshes the town.
#pragma once
#include "foundation/DateTime.h"
#include "game/GameFlags.h"

namespace engine {
class Component;
}

namespace vosk {

class Promotions;
class SceneFlow;

class NetworkClock {
public:
    /// The fetch runs on `host`.
    NetworkClock(engine::Component& host, const GameFlags& flags, SceneFlow& scenes,
                 Promotions& promotions)
        : host_(host), flags_(flags), scenes_(scenes), promotions_(promotions) {}

    DateTime GetNetworkTime() const;
    void SetNetworkTime(DateTime time);
    /// The application came back: one fetch at a time, behind the loading overlay.
    void Resume();

    /// A fetch is running.
    bool isGetNetworkTime = false;

private:
    engine::Component& host_;
    const GameFlags& flags_;
    SceneFlow& scenes_;
    Promotions& promotions_;
    DateTime currentDateTime_;
    double setTime_ = 0;
};

}  // namespace vosk
