// The arena part of the display on its own: the 3-2-1 countdown a second each, then the intro
// before the fight starts; full gauges at the start and their fills; the result panel's points
// and rank.
#include <gtest/gtest.h>

#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/hud/ArenaFlow.h"
#include "ui/hud/HudParts.h"

namespace vosk::test {
namespace {

// Each test gets a fresh ArenaFlow whose widgets are made by hand, so its public fields must be
// filled here before a test calls into it.
class ArenaFlowTest : public HudPartsTest {
protected:
    // The base runs first because ArenaFlow is built from the host and parts() used here. The
    // gauge object goes into the shared battle parts, not into the arena.
    void SetUp() override {
        HudPartsTest::SetUp();
        arena = std::make_unique<ArenaFlow>(*host, parts().panels, parts().battle);
        arena->arenaStartBgImage = Make<engine::Image>("Start");
        arena->arenaCountText = Make<engine::Text>("Count");
        arena->arenaPlayerGaugeImage = Make<engine::Image>("Player");
        arena->arenaEnemyGaugeImage = Make<engine::Image>("Enemy");
        arena->arenaResultObj = Make("Result");
        arena->arenaClearAni = Make<UI2DSpriteAnimation>("Clear");
        arena->arenaFailAni = Make<UI2DSpriteAnimation>("Fail");
        arena->arenaResultText = Make<engine::Text>("ResultText");
        parts().battle.arenaGaugeObj = Make("Gauges");
    }
    // The arena is destroyed before the base fixture is torn down, the reverse of SetUp, since it
    // was built on that fixture's host and panels.
    void TearDown() override {
        arena.reset();
        HudPartsTest::TearDown();
    }
    // Builds the expected text from the same TextManager entries, so the checks don't hard-code
    // the wording. Points come first here, while ArenaShowResult takes the rank before the points.
    static std::string Result(int points, int64_t rank) {
        return TextFormat::Format(TextManager::Get("arena_result_point_reward"), points) + "\n" +
               TextFormat::Format(TextManager::Get("arena_result_rank"), rank);
    }
    std::unique_ptr<ArenaFlow> arena;
};

TEST_F(ArenaFlowTest, TheCountdownShowsThreeTwoOneAndTheFightStartsAfterTheIntro) {
    // A partly drained gauge makes the later check for 1 prove that the countdown refills it.
    arena->arenaPlayerGaugeImage->SetFillAmount(0.2f);
    // A counter rather than a flag, so a callback fired twice would fail the test too.
    int started = 0;
    arena->ArenaBattleCountdown([&] { ++started; });
    EXPECT_TRUE(parts().battle.arenaGaugeObj->activeSelf());
    EXPECT_FLOAT_EQ(arena->arenaPlayerGaugeImage->fillAmount(), 1.f);
    EXPECT_FLOAT_EQ(arena->arenaEnemyGaugeImage->fillAmount(), 1.f);
    EXPECT_EQ(arena->arenaCountText->text(), "3");
    // The extra 0.05 s puts each check just past a tick: at 1.05, 2.05 and 3.05 s.
    Run(1.05f);
    EXPECT_EQ(arena->arenaCountText->text(), "2");
    Run(1.f);
    EXPECT_EQ(arena->arenaCountText->text(), "1");
    Run(1.f);
    EXPECT_FALSE(arena->arenaCountText->gameObject()->activeSelf());
    EXPECT_TRUE(arena->arenaStartBgImage->gameObject()->activeSelf()) << "the intro runs";
    // The intro: 0.5 s to half black, 0.875 s held, 0.25 s back; about 4.6 s in all.
    Run(1.4f);
    // At 4.45 s the intro, due to end near 3 + 1.625 = 4.625 s, still holds back the callback and
    // the pause; the next 0.4 s reaches 4.85 s.
    EXPECT_EQ(started, 0);
    EXPECT_FALSE(parts().panels.isPauseReady);
    Run(0.4f);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(parts().panels.isPauseReady);
    EXPECT_FALSE(arena->arenaStartBgImage->gameObject()->activeSelf());
}

TEST_F(ArenaFlowTest, GaugesFallAndTheResultShowsThePointsAndTheRank) {
    arena->UpdateArenaPlayerHPGauge(0.6f);
    arena->UpdateArenaEnemyHPGauge(0.f);
    EXPECT_FLOAT_EQ(arena->arenaPlayerGaugeImage->fillAmount(), 0.6f);
    EXPECT_FLOAT_EQ(arena->arenaEnemyGaugeImage->fillAmount(), 0.f);

    // Switched on first, so that finding it off afterwards shows ArenaShowResult hid it.
    parts().battle.arenaGaugeObj->SetActive(true);
    arena->ArenaShowResult(true, 7, 100);
    EXPECT_TRUE(arena->arenaResultObj->activeSelf());
    EXPECT_TRUE(arena->arenaClearAni->gameObject()->activeSelf());
    EXPECT_FALSE(arena->arenaFailAni->gameObject()->activeSelf());
    EXPECT_FALSE(parts().battle.arenaGaugeObj->activeSelf());
    EXPECT_EQ(arena->arenaResultText->text(), Result(100, 7));

    // Called without HideResult in between, so the second result must itself switch off the clear
    // animation left by the first.
    arena->ArenaShowResult(false, 21, 50);
    EXPECT_FALSE(arena->arenaClearAni->gameObject()->activeSelf());
    EXPECT_TRUE(arena->arenaFailAni->gameObject()->activeSelf());
    EXPECT_EQ(arena->arenaResultText->text(), Result(50, 21));
    arena->HideResult();
    EXPECT_FALSE(arena->arenaResultObj->activeSelf());
}

}  // namespace
}  // namespace vosk::test
