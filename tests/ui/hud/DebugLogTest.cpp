// The debug log part on its own: without a game manager (and so without the LOG flag) no line
// is kept and no panel made; the log key switches a panel that exists.
#include <gtest/gtest.h>

#include "ui/hud/HudParts.h"

namespace vosk::test {
namespace {

class DebugLogTest : public HudPartsTest {};

TEST_F(DebugLogTest, LinesAreDroppedWithoutTheFlagAndTheKeySwitchesThePanel) {
    DebugLog& log = parts().log;
    log.logObj = "Prefabs/UI/LogPanel";
    const int children = host->transform().childCount();
    log.Log("dropped");
    log.Log("dropped too", engine::Color::red());
    EXPECT_TRUE(log.logs.empty());
    EXPECT_FALSE(log.currentLogObj);
    EXPECT_EQ(host->transform().childCount(), children) << "no panel made";

    log.CloseLog();  // no panel: nothing to switch
    log.currentLogObj = Make("Panel");
    log.CloseLog();
    EXPECT_FALSE(log.currentLogObj->activeSelf());
    log.CloseLog();
    EXPECT_TRUE(log.currentLogObj->activeSelf());
}

}  // namespace
}  // namespace vosk::test
