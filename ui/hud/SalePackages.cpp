/*
 * Fetches the packages on sale from the game manager into currentPackageDatas and hands them to
 * the town's list, whose taps open the same popup as the automatic offer.
 */
#include "ui/hud/SalePackages.h"

#include "ui/PopupManager.h"
#include "ui/PopupPackage.h"
#include "ui/SalePackageList.h"
#include "ui/hud/Widgets.h"

namespace vosk {

using namespace hud;

void SalePackages::UpdatePackageList() {
    GameManager* gm = Game();
    currentPackageDatas = gm ? gm->GetCurrentSalePackageData() : std::vector<SalePackageData>{};
    if (SalePackageList* list = salePackageList.get()) {
        list->SetEvent([this](const SalePackageData& d) { OpenPackagePopup(d); });
        list->UpdateList(currentPackageDatas);
    }
}

void SalePackages::OpenPackagePopup(const SalePackageData& data) {
    if (IsTutorial()) return;
    if (auto* popup = dynamic_cast<PopupPackage*>(PopupManager::Instance()->Open("sale_package")))
        popup->SetData(data);
}

void SalePackages::UpdatePackagePopup() {
    if (isOpenPackagePopup || PopupManager::Instance()->HasPopup()) return;
    // Set before the search, so a run in which each package is skipped, or none is on sale, uses
    // up its offer too.
    isOpenPackagePopup = true;
    UpdatePackageList();
    for (const SalePackageData& d : currentPackageDatas)
        if (!d.IsSkip()) {
            OpenPackagePopup(d);
            return;
        }
}

}  // namespace vosk
