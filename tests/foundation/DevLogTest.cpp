/*
 * Checks that DevLog passes lines to the HUD of the current GameManager while its LOG flag is set
 * and drops them otherwise. A recording HUD stands in for the screen and is assigned to the
 * manager before the manager's object is switched on.
 */
#include <gtest/gtest.h>

#include "TestDataDir.h"
#include "foundation/DevLog.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "ui/GameUIManager.h"

namespace vosk {
namespace {

// Keeps each line with a flag telling whether it was drawn in red, which is how an error is told
// from a plain line.
struct LogHUD : GameUIManager {
    std::vector<std::pair<std::string, bool>> lines;
    void Log(const std::string& text, engine::Color color) override {
        lines.emplace_back(text, color == engine::Color::red());
    }
    void Log(const std::string& text) override { lines.emplace_back(text, false); }
};

class DevLogTest : public TestDataDir {
protected:
    engine::Runtime rt;
};

TEST_F(DevLogTest, LinesReachTheScreenOnlyWhileTheLogFlagIsOn) {
    auto* hud = engine::GameObject::Create("HUD")->AddComponent<LogHUD>();
    auto* go = engine::GameObject::Create("GameManager");
    // The object stays inactive until gameUIManager is set, so the manager does not start without
    // its HUD.
    go->SetActive(false);
    auto* gm = go->AddComponent<GameManager>();
    gm->gameUIManager = hud;
    go->SetActive(true);

    DevLog::Log("dropped");
    DevLog::DebugLog("dropped too", {"1"});
    EXPECT_TRUE(hud->lines.empty());

    gm->LOG = true;
    DevLog::Log("shown");
    DevLog::LogError("failed");
    DevLog::DebugLog("Event", {"a", "2"});
    // The two dropped lines are absent, so turning the flag on does not replay them. DebugLog
    // joins its title and values with line breaks.
    EXPECT_EQ(hud->lines, (std::vector<std::pair<std::string, bool>>{
                              {"shown", false}, {"failed", true}, {"Event\na\n2", false}}));
    DevLog::SetLogSink({});
}

}  // namespace
}  // namespace vosk
