// The town buttons part on its own: a popup whose template is missing is logged and gives back
// at once what its closing would have, the shop button, the deploy view's buttons, and the
// option key that waits for its permission.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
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

// The real popup manager: nothing is said in a missing popup's place.
class TownButtonsMissingPopupTest : public HudPartsTest {};

TEST_F(TownButtonsMissingPopupTest, IsLoggedSaysNothingAndGivesItsClosingBackAtOnce) {
    auto* real = engine::GameObject::Create("Popups")->AddComponent<PopupManager>();
    std::vector<std::string> errors;
    int listener = engine::Debug::AddLogListener(
        [&](const std::string& line, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Error) errors.push_back(line);
        });
    int closed = 0;
    EXPECT_EQ(TownButtons::OpenPopup("no_such_popup", [&] { ++closed; }), nullptr);
    engine::Debug::RemoveLogListener(listener);
    EXPECT_EQ(closed, 1) << "the option key is not left waiting for a popup that never opened";
    EXPECT_FALSE(real->HasPopup());
    ASSERT_FALSE(errors.empty());
    for (const std::string& e : errors) EXPECT_NE(e.find("no_such_popup"), std::string::npos) << e;
    EXPECT_EQ(TownButtons::OpenPopup("no_such_popup"), nullptr) << "no closing to run: fine";
}

TEST_F(TownButtonsTest, TheShopButtonOpensTheShop) {
    town().ClickShopButton();
    EXPECT_EQ(popups->opened, (std::vector<std::string>{"shop"}));
    EXPECT_TRUE(popups->said.empty());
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
