/// A sale package's button on the heads-up display; a tap offers the package.
/// STAND-IN: shows the package's name only (until the sale packages are built: countdown and
/// picture).
#pragma once
#include "foundation/ListItem.h"
#include "game/SalePackageData.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace vosk {

class SalePackageItem : public ListItem<SalePackageData> {
public:
    void Awake() override;
    void SetData(const SalePackageData& d) override;

    engine::Ref<engine::Text> nameText;
    /// The row's button; the object's own when unset.
    engine::Ref<engine::Button> button;
};

}  // namespace vosk
