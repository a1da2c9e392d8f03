/// A sale package's button on the heads-up display: its name, picture and the time left of its
/// sale; a tap offers the package. When the sale runs out while shown, the display rebuilds its
/// buttons, which drops this one.
#pragma once
#include "foundation/ListItem.h"
#include "game/SalePackageData.h"
#include "platform/core/Routine.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace vosk {

class SalePackageItem : public ListItem<SalePackageData> {
public:
    void Awake() override;
    /// Restarts the countdown from the package's time left.
    void SetData(const SalePackageData& d) override;

    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> remainTimeText;
    engine::Ref<engine::Image> bgImage;
    /// The row's button; the object's own when unset.
    engine::Ref<engine::Button> button;

private:
    engine::Routine Countdown(int remain);
    engine::Coroutine countdown_;
};

}  // namespace vosk
