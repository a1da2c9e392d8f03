// The sale packages part on its own: the offer is made once per run and waits while a popup is
// open.
#include <gtest/gtest.h>

#include "ui/hud/HudParts.h"

namespace vosk::test {
namespace {

struct OpenPopups : SaidPopups {
    bool HasPopup() override { return open; }
    bool open = false;
};

class SalePackagesTest : public HudPartsTest {
protected:
    void SetUp() override {
        HudPartsTest::SetUp();
        popups = engine::GameObject::Create("Popups")->AddComponent<OpenPopups>();
    }
    OpenPopups* popups = nullptr;
};

TEST_F(SalePackagesTest, TheOfferWaitsForAClosedPopupAndIsMadeOncePerRun) {
    SalePackages& packages = parts().packages;
    popups->open = true;
    packages.UpdatePackagePopup();
    EXPECT_FALSE(packages.isOpenPackagePopup) << "put off while a popup is open";
    popups->open = false;
    packages.UpdatePackagePopup();
    EXPECT_TRUE(packages.isOpenPackagePopup);
    packages.currentPackageDatas.push_back({});
    packages.UpdatePackagePopup();
    EXPECT_EQ(packages.currentPackageDatas.size(), 1u) << "the second call of the run does nothing";
    EXPECT_TRUE(popups->said.empty()) << "no game: no package on sale to offer";
}

}  // namespace
}  // namespace vosk::test
