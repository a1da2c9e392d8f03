// The town buttons part on its own: a popup whose template does not exist yet says "coming
// soon" and its closing does what the popup's would have, the shop button, the deploy view's
// buttons, and the option key that waits for its permission.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/TextManager.h"
#include "ui/hud/HudParts.h"

namespace vosk::test {
namespace {

class TownButtonsTest : public HudPartsTest {
protected:
    void SetUp() override {
        HudPartsTest::SetUp();
        popups = engine::GameObject::Create("Popups")->AddComponent<SaidPopups>();
    }
    TownButtons& town() { return parts().town; }
    SaidPopups* popups = nullptr;
};

TEST_F(TownButtonsTest, APopupNotBuiltYetSaysComingSoonAndItsClosingRunsThePopupsOwn) {
    int closed = 0;
    EXPECT_EQ(TownButtons::OpenPopup("no_such_popup", [&] { ++closed; }), nullptr);
    EXPECT_TRUE(popups->opened.empty());
    ASSERT_EQ(popups->said.size(), 1u);
    EXPECT_EQ(popups->said[0], TextManager::Get("coming_soon"));
    EXPECT_EQ(closed, 0) << "not before the message closes";
    ASSERT_TRUE(popups->answer);
    popups->answer(true);
    EXPECT_EQ(closed, 1);

    town().ClickShopButton();  // the shop exists: opened, nothing said
    EXPECT_EQ(popups->opened, (std::vector<std::string>{"shop"}));
    EXPECT_EQ(popups->said.size(), 1u);
}

TEST_F(TownButtonsTest, TheDeployViewLeavesOnlyTheTownButtonOfTheModeButtons) {
    town().townButton = Make("Town");
    town().exploreButton = Make("Explore");
    town().arenaButton = Make("Arena");
    town().townButton->SetActive(false);
    town().ShowDeployButtons();
    EXPECT_TRUE(town().townButton->activeSelf());
    EXPECT_FALSE(town().exploreButton->activeSelf());
    EXPECT_FALSE(town().arenaButton->activeSelf());
}

TEST_F(TownButtonsTest, TheOptionKeyOpensNothingWithoutItsPermission) {
    parts().panels.isPauseReady = false;
    town().ClickOption();
    EXPECT_TRUE(popups->opened.empty());
    EXPECT_TRUE(popups->said.empty());
    EXPECT_FALSE(parts().panels.isPauseReady);
}

}  // namespace
}  // namespace vosk::test
