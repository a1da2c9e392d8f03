/// The finish-now overlay over the HQ, warehouse or hospital under construction (template
/// "building_coin_complete"): the coin-complete overlay with the time in hours, minutes and
/// seconds, the building's name and a button to the building's own popup. Main thread only.
#pragma once
#include "town/CoinCompleteIndicator.h"

namespace vosk {

class BuildingCoinCompleteIndicator : public CoinCompleteIndicator {
public:
    void Awake() override;
    void SetData(const Building::Data& data) override;
    /// Closes the overlay and opens the building's own popup.
    void ClickBuilding();

    engine::Ref<engine::Text> buildingText;
    engine::Ref<engine::Button> buildingButton;

protected:
    std::string TimeText(int remain) const override;
};

}  // namespace vosk
