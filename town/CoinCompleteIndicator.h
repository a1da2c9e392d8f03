/// The finish-now overlay over a farm, mine, sawmill or factory whose construction (or, for the
/// factory, production) still runs (template "coin_complete"): the remaining time counting its
/// own seconds from the moment it was filled, the coin price of finishing at once, and a
/// rewarded-advert button that takes a fixed time off. It closes itself when its count reaches
/// the building's finish time, and closing it lets every building show its state again.
/// Main thread only.
///
/// STAND-IN: the advert cool-down is not counted (the game manager's building advert timer
/// comes with the advert rules) and the booster button is left out until the booster overlay
/// exists.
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
    void Close() override;

    /// The price text of `remain` seconds: "free" or the number of coins.
    static std::string PriceText(int remain);

    // Settings.
    engine::Ref<engine::Text> remainTimeText, coinCompleteCostText, adViewText;
    engine::Ref<engine::Button> coinButton, adButton;
    /// A tap beside the overlay closes it.
    engine::Ref<engine::Button> closeButton;

    Building::Type buildingType = Building::Type::NONE;
    /// The overlay's own copy of the game clock, one second on per second.
    int64_t checkCurrentTime = 0;

protected:
    /// The remaining time in the overlay's format.
    virtual std::string TimeText(int remain) const;
    Building::Data* Data() const;

private:
    int Remain() const;
    void Refresh();
    engine::Routine Countdown();
    engine::Coroutine countdown_;
};

}  // namespace vosk
