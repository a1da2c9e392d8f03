/// Opening the popups of the town's buildings, and a popup that may not be built yet.
#pragma once
#include <functional>
#include <string>

#include "foundation/TextManager.h"
#include "platform/core/Resources.h"
#include "town/Building.h"
#include "ui/PopupManager.h"

namespace vosk {

/// The popup of that template when it exists, else the "coming_soon" message box (whose
/// closing runs `closed`, what the popup's own closing would have done).
/// STAND-IN: the shop is reached through it until the shop popup exists; then its callers open
/// it directly.
inline Popup* OpenPopupOrComingSoon(const std::string& name, std::function<void()> closed = {}) {
    if (engine::Resources::Exists(std::string(PopupManager::POPUP_PATH) + name))
        return PopupManager::Instance()->Open(name);
    PopupManager::Instance()->Message(TextManager::Get("coming_soon"),
                                      [closed = std::move(closed)](bool) {
                                          if (closed) closed();
                                      });
    return nullptr;
}

/// A building's own popup, named after its object: the hospital and the factory are filled
/// with the building's view, the headquarters and the warehouse fill themselves on opening.
Popup* OpenBuildingPopup(const Building::Data& data);
/// The production popup of a farm, mine or sawmill.
Popup* OpenProductPopup(const Building::Data& data);

}  // namespace vosk
