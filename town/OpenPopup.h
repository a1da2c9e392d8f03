/// Opening the popups of the town's buildings.
#pragma once
#include <functional>
#include <string>

#include "foundation/TextManager.h"
#include "platform/core/Resources.h"
#include "town/Building.h"
#include "ui/PopupManager.h"

namespace vosk {

/// A building's own popup, named after its object: the hospital and the factory are filled
/// with the building's view, the headquarters and the warehouse fill themselves on opening.
Popup* OpenBuildingPopup(const Building::Data& data);
/// The production popup of a farm, mine or sawmill.
Popup* OpenProductPopup(const Building::Data& data);

}  // namespace vosk
