/// The action overlay that a tap on an idle building (or a producing farm, mine or sawmill)
/// opens (template "building_upgrade"): a button for the building's own action (its popup, or
/// starting and stopping production), an upgrade button, and, in its place while the upgrade is
/// not possible, a button that points at the building that keeps it from being possible.
/// Closing it refreshes the building, which brings its name marker back. Main thread only.
///
/// The building's own popups (HQ, warehouse, hospital, factory) are opened by name; they fill
/// themselves once they exist.
#pragma once
#include "platform/core/Object.h"
#include "town/Building.h"
#include "ui/Indicator.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace vosk {

class BuildingUpgradeIndicator : public Indicator {
public:
    /// Binds the buttons.
    void Awake() override;

    /// Follows the building and labels its buttons.
    void SetData(const Building::Data& data);
    void ClickBuilding();
    void ClickUpgrade();
    void UpgradeFail();
    void Close() override;
    /// Whether the building could be upgraded now. The overlay itself does not ask.
    bool CheckUpgradeAvailable();

    // Settings.
    engine::Ref<engine::Text> buildingButtonText;
    engine::Ref<engine::Button> buildingButton, upgradeButton, upgradeFailButton;
    /// A tap beside the overlay closes it.
    engine::Ref<engine::Button> closeButton;

    Building::Type buildingType = Building::Type::NONE;

private:
    Building::Data* Data() const;
};

}  // namespace vosk
