// The town's wandering zombies on a game clock the test moves: restored from the preference
// store, caught up after an absence, one more every term up to the maximum, and the separate
// group of the scavenger area.
#include <gtest/gtest.h>

#include <string>

#include "foundation/GameClock.h"
#include "game/PrefsKey.h"
#include "platform/device/Prefs.h"
#include "town/TownFixture.h"
#include "town/TownZombieManager.h"

namespace vosk {
namespace {

class TownZombieManagerTest : public test::TownSceneTest {
protected:
    void SetUp() override {
        TownSceneTest::SetUp();
        for (auto [id, path] : {std::pair{201, "zombie_normal"}, {203, "zombie_run"}}) {
            Character::ModelData m;
            m.id = id;
            m.path = path;
            design().zombieDatas.push_back(m);
        }
    }
    /// Stores what the last visit left behind.
    void Stored(int count, int64_t secondsAgo) {
        engine::Prefs::SetInt(PrefsKey::LAST_TOWN_ZOMBIE_COUNT, count);
        engine::Prefs::SetString(PrefsKey::LAST_TOWN_ZOMBIE_SPAWN_TIME,
                                 std::to_string(GameClock::CurrentTime() - secondsAgo));
    }
    /// The manager enters the town: it restores before its first frame.
    TownZombieManager& Enter() {
        zombies = engine::GameObject::Create("Zombies")->AddComponent<TownZombieManager>();
        zombies->zombieIdList = {201, 203};
        zombies->zombiePatrolRect = {-4, -11, 8, 2};
        zombies->zombieSpawnRect = {-4, -12, 8, 0.5f};
        zombies->scavengerZombieArea = {-4, -11, 8, 2};
        zombies->scavengerZombieCount = 3;
        zombies->scavengerZombieIds = {201};
        rt.Step(1.f / 60.f);
        return *zombies;
    }
    int Alive() const { return static_cast<int>(zombies->currentZombies.size()); }

    TownZombieManager* zombies = nullptr;
};

TEST_F(TownZombieManagerTest, AFirstVisitFillsUpOneATerm) {
    Enter();
    EXPECT_EQ(Alive(), 0) << "nothing stored: nothing restored";
    EXPECT_TRUE(zombies->isSpawning());
    Pass(59);
    EXPECT_EQ(Alive(), 0);
    Pass(1);
    EXPECT_EQ(Alive(), 1) << "the first after one term";
    Pass(9 * 60);
    EXPECT_EQ(Alive(), 10);
    EXPECT_FALSE(zombies->isSpawning()) << "stops at the maximum";
    Pass(120);
    EXPECT_EQ(Alive(), 10);
    EXPECT_EQ(engine::Prefs::GetString(PrefsKey::LAST_TOWN_ZOMBIE_SPAWN_TIME),
              std::to_string(GameClock::CurrentTime() - 120))
        << "the time of the last appearance";
}

TEST_F(TownZombieManagerTest, TheAbsenceIsCaughtUp) {
    struct Case {
        int stored;
        int64_t secondsAgo;
        int alive;
        bool spawning;
    } cases[] = {
        {3, 250, 7, true},          // 3 restored, 250 / 60 = 4 more
        {8, 24 * 3600, 10, false},  // up to the maximum; nothing left to wait for
        {0, 30, 0, true},           // less than a term
        {2, -500, 2, true},         // a clock behind the stored time catches up nothing
        {1000000, 60, 10, false},   // a count beyond the maximum is cut to it
    };
    for (const Case& c : cases) {
        if (zombies) engine::DestroyImmediate(zombies->gameObject());
        Stored(c.stored, c.secondsAgo);
        Enter();
        EXPECT_EQ(Alive(), c.alive) << c.stored << " stored, " << c.secondsAgo << " s ago";
        EXPECT_EQ(zombies->isSpawning(), c.spawning) << c.stored;
    }
}

TEST_F(TownZombieManagerTest, ADeathMakesRoomForTheNext) {
    Stored(10, 0);
    Enter();
    ASSERT_EQ(Alive(), 10);
    ASSERT_FALSE(zombies->isSpawning());
    TownFigure* dead = zombies->currentZombies.front().get();
    dead->Die();
    EXPECT_EQ(Alive(), 9);
    EXPECT_FALSE(dead->gameObject()->activeSelf());
    EXPECT_TRUE(zombies->zombiePooler.Has(dead->gameObject()->name())) << "back in the pool";
    EXPECT_TRUE(zombies->isSpawning());
    Pass(59);
    EXPECT_EQ(Alive(), 9);
    Pass(1);
    EXPECT_EQ(Alive(), 10) << "the next one term later";
    EXPECT_FALSE(zombies->isSpawning());
}

TEST_F(TownZombieManagerTest, TheScavengerGroupIsNoWanderingZombie) {
    Stored(10, 0);
    Enter();
    zombies->ShowScavengerZombies(true);
    ASSERT_EQ(zombies->scavengerZombies.size(), 3u);
    EXPECT_EQ(Alive(), 10) << "not counted among the wandering zombies";

    // A scavenger-area zombie dies: its own listener takes it back and leaves the wandering
    // zombies, and their appearances, alone.
    TownFigure* dead = zombies->scavengerZombies.front().get();
    dead->Die();
    EXPECT_EQ(zombies->scavengerZombies.size(), 2u);
    EXPECT_FALSE(dead->gameObject()->activeSelf());
    EXPECT_EQ(Alive(), 10);
    EXPECT_FALSE(zombies->isSpawning());

    zombies->ShowScavengerZombies(false);
    for (const auto& z : zombies->scavengerZombies) EXPECT_FALSE(z->gameObject()->activeSelf());
    zombies->ShowScavengerZombies(true);
    EXPECT_EQ(zombies->scavengerZombies.size(), 2u) << "shown again, not made again";
    for (const auto& z : zombies->scavengerZombies) EXPECT_TRUE(z->gameObject()->activeSelf());
}

TEST_F(TownZombieManagerTest, LeavingTheTownCountsTheLiving) {
    Stored(4, 0);
    Enter();
    zombies->currentZombies.front()->Die();
    engine::DestroyImmediate(zombies->gameObject());
    zombies = nullptr;
    EXPECT_EQ(engine::Prefs::GetInt(PrefsKey::LAST_TOWN_ZOMBIE_COUNT), 3);
}

}  // namespace
}  // namespace vosk
