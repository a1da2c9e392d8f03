// The bread farm and the bomb field: the bread count and its label, bread dropped only while a
// battle runs, a bomb that kills only while it is live and only tagged units, and no new bomb
// after the game is over.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "battle/Bomb.h"
#include "battle/BombManager.h"
#include "battle/FarmManager.h"
#include "battle/TownBreadManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/ui/Text.h"
#include "units/Character.h"

namespace vosk::test {
namespace {

// Farm() returns a farm that is set up but not started; each test calls Init() with its own
// starting bread once the battle state is as it wants it.
class FarmBombTest : public BattleTest {
protected:
    FarmManager* Farm() {
        auto* farm = engine::GameObject::Create("Farm")->AddComponent<FarmManager>();
        farm->breadLabel = engine::GameObject::Create("Bread")->AddComponent<engine::Text>();
        farm->breadPath = "bread";
        farm->autoBreadSpawnRange = {1, -1, 2, 1};
        return farm;
    }
    // Counts only items that exist and are shown, because the list may still hold empty or hidden
    // entries.
    int Breads() const {
        int n = 0;
        for (const auto& item : bm->currentFieldItems)
            if (item && item->gameObject()->activeSelf()) ++n;
        return n;
    }
};

TEST_F(FarmBombTest, UsingBreadNeedsEnoughAndTheLabelTells) {
    FarmManager* farm = Farm();
    farm->Init(2);
    EXPECT_EQ(farm->breadLabel->text(), "2");
    // A use is all or nothing: asking for 3 with 2 in stock takes none.
    EXPECT_FALSE(farm->UseBread(3));
    EXPECT_EQ(farm->currentBread(), 2);
    EXPECT_EQ(farm->breadLabel->text(), "2") << "left as it was";
    farm->ChargeBread(3);
    EXPECT_EQ(farm->breadLabel->text(), "5");
    EXPECT_TRUE(farm->UseBread(3));
    EXPECT_EQ(farm->currentBread(), 2);
    // The two paths write the label differently: Init() and ChargeBread() show the bare number, a
    // successful UseBread() puts ": " in front.
    EXPECT_EQ(farm->breadLabel->text(), ": 2");
    EXPECT_TRUE(farm->UseBread(2));
    EXPECT_FALSE(farm->UseBread(1)) << "never below 0";
    EXPECT_EQ(farm->currentBread(), 0);
    farm->farmerIds = {301, 305};
    EXPECT_TRUE(farm->IsFarmer(305));
    EXPECT_FALSE(farm->IsFarmer(302));
}

TEST_F(FarmBombTest, BreadFallsOnlyWhileABattleRuns) {
    FarmManager* farm = Farm();
    bm->isStartGame = false;
    farm->Init(0);
    Run(4);
    EXPECT_EQ(Breads(), 0) << "no battle: the drops end at once";

    bm->isStartGame = true;
    // Equal bounds take the chance out of the delay, so the drops are due at 2, 5 and 8 seconds
    // after Init().
    farm->autoProductBreadDelayMin = farm->autoProductBreadDelayMax = 3;
    // The earlier drops ended for want of a battle, so Init() has to be called again to start
    // them.
    farm->Init(0);
    Run(1.9f);
    EXPECT_EQ(Breads(), 0) << "the first drop is due after 2 seconds";
    Run(0.2f);
    EXPECT_EQ(Breads(), 1);
    Run(3.f);
    EXPECT_EQ(Breads(), 2) << "then one every 3 seconds";
    bm->isStartGame = false;
    Run(3.2f);  // past the next due drop, before the first bread expires
    EXPECT_EQ(Breads(), 2) << "the battle's end stops the drops";
}

TEST_F(FarmBombTest, MoneyCountsOnlyDuringABattle) {
    auto* bread = engine::GameObject::Create("TownBread")->AddComponent<TownBreadManager>();
    bread->ChargeMoney(5);
    EXPECT_EQ(bread->currentMoney, 0);
    bm->isStartGame = true;
    bread->ChargeMoney(5);
    EXPECT_EQ(bread->currentMoney, 5);
    // Put back so that the fixture is torn down without a running battle.
    bm->isStartGame = false;
}

/// A unit that only notes its death.
struct Victim : Character {
    // Counts the call and skips the base's death, so the unit stays on the field and a second kill
    // would be seen.
    void Dead(DamageType) override { ++deaths; }
    int deaths = 0;
};

class BombTest : public FarmBombTest {
protected:
    void SetUp() override {
        FarmBombTest::SetUp();
        field_ = engine::GameObject::Create("Bombs")->AddComponent<BombManager>();
        // Equal bounds again fix the time between bombs, here at 2 seconds.
        field_->termMin = field_->termMax = 2;
    }
    Victim* Unit(const char* tag, engine::Vector3 at) {
        auto* go = engine::GameObject::Create("unit");
        go->SetTag(tag);
        // Any tag but "Player" gets the enemy body layer. The untagged unit therefore differs from
        // a zombie by its tag alone, which shows that the tag decides.
        go->SetLayer(engine::LayerMask::NameToLayer(std::string(tag) == "Player" ? "PlayerBody"
                                                                                 : "EnemyBody"));
        go->AddComponent<engine::CircleCollider2D>()->radius = 0.3f;
        go->transform().SetPosition(at);
        return go->AddComponent<Victim>();
    }
    // The oldest bomb on the field, or null when there is none.
    Bomb* Live() const {
        return field_->currentBombs.empty() ? nullptr : field_->currentBombs.front().get();
    }
    BombManager* field_ = nullptr;
};

TEST_F(BombTest, ABombKillsOnlyWhileLiveAndOnlyTaggedUnits) {
    field_->Init();
    Bomb* bomb = Live();
    ASSERT_NE(bomb, nullptr) << "the shipped bomb template";
    // Copied now, because the bomb goes back to its pool before the test ends. The times below are
    // built from the shipped values.
    const float delay = bomb->bombDelay, duration = bomb->bombDuration;
    ASSERT_GT(delay, 0.2f);
    ASSERT_GT(duration, 0.1f);
    Victim* early = Unit("Zombie", {8, 0, 0});
    Victim* stay = Unit("Player", {0, 0, 0});
    Victim* untagged = Unit("Untagged", {0, 0, 0});
    Run(0.1f);
    // With a delay of 1 s, for example, the zombie stands on the bomb from 0.1 s to 0.85 s, and
    // the next check comes at 1.15 s. Having touched the bomb before it is live must not count.
    early->transform().SetPosition({0, 0, 0});  // walks over the falling bomb
    Run(delay - 0.25f);
    early->transform().SetPosition({8, 0, 0});  // and away before it is live
    EXPECT_FALSE(bomb->isLive());
    Run(0.3f);
    EXPECT_TRUE(bomb->isLive());
    EXPECT_EQ(stay->deaths, 1) << "standing there when it went live";
    EXPECT_EQ(early->deaths, 0) << "gone before it was live";
    EXPECT_EQ(untagged->deaths, 0) << "neither survivor nor zombie";
    Run(duration + 0.1f);
    EXPECT_FALSE(bomb->gameObject()->activeSelf()) << "back in its pool";
    Victim* late = Unit("Zombie", {0, 0, 0});
    Run(0.2f);
    EXPECT_EQ(late->deaths, 0) << "a spent bomb kills nobody";
}

TEST_F(BombTest, AfterGameOverNoBombFallsAndLiveOnesFinish) {
    field_->Init();
    ASSERT_EQ(field_->currentBombs.size(), 1u);
    // Just past the 2 second term, so the second bomb has only started to fall when GameOver() is
    // called.
    Run(2.1f);
    EXPECT_EQ(field_->currentBombs.size(), 1u) << "the first is gone, the next has fallen";
    field_->GameOver();
    Run(0.2f);
    ASSERT_EQ(field_->currentBombs.size(), 1u) << "a falling bomb finishes its life";
    Run(3.f);
    EXPECT_TRUE(field_->currentBombs.empty());
    // Longer than the 2 second term, so another bomb would have appeared if the field were still
    // dropping them.
    Run(3.f);
    EXPECT_TRUE(field_->currentBombs.empty()) << "no new bomb";
}

}  // namespace
}  // namespace vosk::test
