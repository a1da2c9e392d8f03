/// A row of the booster overlay: the booster's duration as one whole unit, the count owned,
/// and the max button once one booster of this duration has been used.
#pragma once
#include "foundation/ListItem.h"
#include "town/BuildingBoosterList.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace vosk {

class BuildingBoosterItem : public ListItem<BuildingBoosterListData> {
public:
    void Awake() override;
    void SetData(const BuildingBoosterListData& d) override;
    /// Hands the row to the overlay among its parents.
    void ClickMax();

    engine::Ref<engine::Text> timeText, amountText, maxAmountText;
    engine::Ref<engine::GameObject> maxButtonObj;
    /// The row's own tap and the max button.
    engine::Ref<engine::Button> button, maxButton;
};

}  // namespace vosk
