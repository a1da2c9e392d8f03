/// Opening a popup that may not be built yet: the popup of that template when it exists, else
/// the "coming_soon" message box (whose closing runs `closed`, what the popup's own closing
/// would have done).
/// STAND-IN: the town's buttons lead to the buildings' own popups, the production popup and the
/// shop through it until all of them exist; then they open them directly.
#pragma once
#include <functional>
#include <string>

#include "foundation/TextManager.h"
#include "platform/core/Resources.h"
#include "town/Building.h"
#include "town/PopupBuildingHospital.h"
#include "ui/PopupManager.h"

namespace vosk {

inline Popup* OpenPopupOrComingSoon(const std::string& name, std::function<void()> closed = {}) {
    if (engine::Resources::Exists(std::string(PopupManager::POPUP_PATH) + name))
        return PopupManager::Instance()->Open(name);
    PopupManager::Instance()->Message(TextManager::Get("coming_soon"),
                                      [closed = std::move(closed)](bool) {
                                          if (closed) closed();
                                      });
    return nullptr;
}

/// A building's own popup (named after its object), filled with the building's view.
inline Popup* OpenBuildingPopupOrComingSoon(const std::string& name, const Building::Data& data) {
    Popup* popup = OpenPopupOrComingSoon(name);
    if (auto* hospital = dynamic_cast<PopupBuildingHospital*>(popup)) hospital->SetData(data);
    return popup;
}

}  // namespace vosk
