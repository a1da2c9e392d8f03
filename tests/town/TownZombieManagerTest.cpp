// The town's wandering zombies on a game clock the test moves: units of the real town
// templates, restored from the preference store, caught up after an absence, one more every term
// up to the maximum, killed by taps, and the separate group of the scavenger area.
#include <gtest/gtest.h>

#include <string>

#include "foundation/GameClock.h"
#include "game/PrefsKey.h"
#include "platform/device/Prefs.h"
#include "platform/present/TestInput.h"
#include "platform/render/Camera.h"
#include "town/TownFixture.h"
#include "town/TownZombieManager.h"
#include "units/CharacterPatrol.h"
#include "units/HPObject.h"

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
            m.hp = 40;
            m.speed = 0.8f;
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
    /// The unit dies and its death animation runs out (the game clock stands still).
    void Kill(Character* unit) {
        unit->GetHPObj()->Damage(1000, false);
        rt.Run(1.5f);
    }
    /// A tap on the unit through the camera.
    void Tap(Character* unit) {
        engine::Vector3 at = unit->transform().position();
        engine::Vector3 screen = camera->WorldToScreenPoint({at.x, at.y + 0.3f, at.z});
        input.Tap({screen.x, screen.y});
    }
    /// The town scene ends.
    void Leave() {
        engine::DestroyImmediate(zombies->gameObject());
        zombies = nullptr;
    }

    TownZombieManager* zombies = nullptr;
    engine::TestInput input{rt};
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
    EXPECT_FALSE(engine::Prefs::HasKey(PrefsKey::LAST_TOWN_ZOMBIE_SPAWN_TIME))
        << "the store is not written in the visit's frames";
    const std::string last = std::to_string(GameClock::CurrentTime() - 120);
    rt.SendApplicationPause(true);
    EXPECT_EQ(engine::Prefs::GetString(PrefsKey::LAST_TOWN_ZOMBIE_SPAWN_TIME), last)
        << "the time of the last appearance, kept when the game goes to the background";
    EXPECT_EQ(engine::Prefs::GetInt(PrefsKey::LAST_TOWN_ZOMBIE_COUNT), 10);
    rt.SendApplicationPause(false);
    Pass(60);
    Leave();
    EXPECT_EQ(engine::Prefs::GetString(PrefsKey::LAST_TOWN_ZOMBIE_SPAWN_TIME), last);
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
    Character* dead = zombies->currentZombies.front().get();
    Kill(dead);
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
    Character* dead = zombies->scavengerZombies.front().get();
    Kill(dead);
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
    Kill(zombies->currentZombies.front().get());
    Leave();
    EXPECT_EQ(engine::Prefs::GetInt(PrefsKey::LAST_TOWN_ZOMBIE_COUNT), 3);
}

TEST_F(TownZombieManagerTest, AWanderingZombieIsAUnitOfItsRow) {
    Stored(1, 0);
    Enter();
    ASSERT_EQ(Alive(), 1);
    Character* unit = zombies->currentZombies.front().get();
    ASSERT_NE(unit->GetData(), nullptr);
    int id = unit->GetData()->id;
    EXPECT_TRUE(id == 201 || id == 203) << id;
    EXPECT_EQ(unit->ID(), std::to_string(id + 1));
    EXPECT_EQ(unit->GetData()->statData.hp, 40) << "its level 1 row";
    EXPECT_EQ(unit->side(), HPObject::Side::ZOMBIE);
    EXPECT_TRUE(unit->alive);
    EXPECT_EQ(unit->dropItems, std::vector<std::string>{"coin"});
    EXPECT_EQ(unit->transform().parent(), &zombies->transform());
    engine::Rect area = unit->patrol->patrolArea;
    EXPECT_EQ(area.width, zombies->patrolAreaSize.x);
    EXPECT_TRUE(zombies->zombiePatrolRect.Contains(area.center())) << "its own patch of the area";
}

TEST_F(TownZombieManagerTest, TapsKillAZombieAndItStaysDeadAcrossAVisit) {
    // 4 were out when the player left; one is tapped to death on this visit. After leaving
    // again, the next visit finds the 3 left plus one per term of absence since the last
    // appearance.
    struct Case {
        int64_t away;
        int alive;
    } cases[] = {{0, 3}, {59, 3}, {130, 5}, {24 * 3600, 10}};
    for (const Case& c : cases) {
        engine::Prefs::DeleteAll();
        Stored(4, 0);
        Enter();
        ASSERT_EQ(Alive(), 4);
        Character* victim = zombies->currentZombies.front().get();
        // The zombie stands alone, and the town camera looks at it.
        victim->patrol->StopPatrol();
        victim->transform().SetPosition({30, 30, 0});
        camera->transform().SetPosition({30, 30, -10});
        Tap(victim);
        EXPECT_TRUE(victim->alive) << "40 hit points take two taps";
        EXPECT_FLOAT_EQ(victim->GetHPObj()->GetHP(), 0.5f);
        rt.Run(0.5f);
        Tap(victim);
        EXPECT_FALSE(victim->alive);
        rt.Run(1.5f);
        EXPECT_EQ(Alive(), 3) << "the dead one is gone";
        EXPECT_FALSE(victim->gameObject()->activeSelf());
        Leave();
        Advance(c.away);
        Enter();
        EXPECT_EQ(Alive(), c.alive) << c.away << " s away";
        Leave();
        camera->transform().SetPosition({0, 0, -10});
    }
}

}  // namespace
}  // namespace vosk
