/// The finish-now overlay over a farm, mine, sawmill or factory whose construction (or, for the
/// factory, production) still runs (template "coin_complete"): the remaining time counting its
/// own seconds from the moment it was filled, the coin price of finishing at once, and a
/// rewarded-advert button that takes a fixed time off once per advert cool-down, and a button
/// to the booster overlay. It closes itself when its count reaches the building's finish time,
/// and closing it lets every building show its state again. Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "town/Building.h"
#include "ui/Indicator.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace vosk {

class CoinCompleteIndicator : public Indicator {
public:
    /// Binds the buttons.
    void Awake() override;

    /// Shows the remaining time and price of `data` and follows its building.
    virtual void SetData(const Building::Data& data);
    /// Pays and finishes now; the overlay closes when it did.
    void ClickCoinComplete();
    /// A rewarded advert takes the building's advert time off the finish time.
    void FastShowRewardVideo();
    /// Hands the building to the booster overlay and steps aside (the buildings keep their
    /// markers: the booster overlay is over the same building).
    void ClickBoosting();
    void Close() override;

    /// The price text of `remain` seconds: "free" or the number of coins.
    static std::string PriceText(int remain);

    // Settings.
    engine::Ref<engine::Text> remainTimeText, coinCompleteCostText, adViewText;
    engine::Ref<engine::Button> coinButton, adButton, boosterButton;
    /// A tap beside the overlay closes it.
    engine::Ref<engine::Button> closeButton;

    Building::Type buildingType = Building::Type::NONE;
    /// The overlay's own copy of the game clock, one second on per second.
    int64_t checkCurrentTime = 0;
    /// Seconds until the next advert may be watched.
    int remainAdTime = 0;

protected:
    /// The remaining time in the overlay's format.
    virtual std::string TimeText(int remain) const;
    Building::Data* Data() const;

private:
    int Remain() const;
    void Refresh();
    engine::Routine Countdown();
    engine::Routine AdvertCountdown();
    engine::Coroutine countdown_, advertCountdown_;
};

}  // namespace vosk
