/*
 * Opens a building's popup by name and fills it with the building's data if its class takes them,
 * handing back other popups as they opened.
 */
#include "town/OpenPopup.h"

#include "platform/core/GameObject.h"
#include "town/BuildingObject.h"
#include "town/PopupBuildingFactory.h"
#include "town/PopupBuildingHospital.h"
#include "town/PopupBuildingProduct.h"

namespace vosk {

Popup* OpenBuildingPopup(const Building::Data& data) {
    if (!data.obj) return nullptr;
    Popup* popup = PopupManager::Instance()->Open(data.obj->gameObject()->name());
    // Casting a null popup gives null, so a failed opening skips both fills and null is returned.
    if (auto* hospital = dynamic_cast<PopupBuildingHospital*>(popup)) hospital->SetData(data);
    if (auto* factory = dynamic_cast<PopupBuildingFactory*>(popup)) factory->SetData(data);
    return popup;
}

Popup* OpenProductPopup(const Building::Data& data) {
    Popup* popup = PopupManager::Instance()->Open("building_product");
    if (auto* product = dynamic_cast<PopupBuildingProduct*>(popup)) product->SetData(data);
    return popup;
}

}  // namespace vosk
