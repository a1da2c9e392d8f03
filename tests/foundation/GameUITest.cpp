/*
 * Spawns the game_ui template and checks that its references are filled and that neither
 * UpdateState nor a frame changes the coin text.
 */
#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "foundation/GameUI.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vosk {
namespace {

using GameUITest = PresentationFixture;

TEST_F(GameUITest, HoldsItsReferencesAndChangesNothing) {
    auto* ui = SpawnWith<GameUI>("game_ui");
    ASSERT_TRUE(ui->currentProgressText && ui->townLevelText && ui->townLevelExpImage &&
                ui->coinText);
    EXPECT_EQ(ui->coinText->gameObject()->name(), "Coin");
    // A value set from outside would be lost if UpdateState or the frame step wrote to the text.
    ui->coinText->SetText("12");
    ui->UpdateState();
    rt.Step(kDt);
    EXPECT_EQ(ui->coinText->text(), "12");
    EXPECT_FALSE(ui->type()->hasUpdate);  // no frame step to run
}

}  // namespace
}  // namespace vosk
