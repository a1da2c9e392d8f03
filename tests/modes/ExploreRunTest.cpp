// An explore run in a stepped runtime: the game's real tables and survivor templates, a test map
// of check-point anchors built here, a new player record.
#include <gtest/gtest.h>

#include <set>

#include "battle/ItemObject.h"
#include "battle/Joystick.h"
#include "foundation/RandomPick.h"
#include "foundation/TestDataDir.h"
#include "game/CharacterManager.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "modes/ExploreCheckPoint.h"
#include "modes/ExploreCost.h"
#include "modes/ExploreFieldItem.h"
#include "modes/ExploreManager.h"
#include "modes/ExploreMap.h"
#include "modes/ExploreZombieManager.h"
#include "modes/ExploreZombieSpawner.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/motion/CameraRooms.h"
#include "platform/motion/FollowCamera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "town/Resource.h"
#include "units/HPObject.h"
#include "units/WayFollowObject.h"

using namespace vosk;

namespace {

using Type = ExploreCheckPoint::Type;

// Builds a small run for each test: a manager, a map with three anchors and a point that yields
// coins only. Tests change these parts before calling Start and then step the runtime by hand. An
// error or exception logged during a test fails it in TearDown unless the test clears the list.
class ExploreRunTest : public TestDataDir {
protected:
    // A power of two is exact in floating point, so 64 steps add up to one second without rounding
    // drift, and time limits can be tested closely.
    static constexpr float kDt = 1.f / 64;

    void SetUp() override {
        TestDataDir::SetUp();
        listener_ = engine::Debug::AddLogListener(
            [this](const std::string& m, const std::string&, engine::LogType t) {
                if (t == engine::LogType::Error || t == engine::LogType::Exception)
                    errors.push_back(m);
            });
        rt.activeScene().buildIndex = 2;
        // A fixed seed makes the random picks of a run repeat from one execution to the next.
        RandomPick::SetRandomSeed(7);
        gm = GameManager::Instance();
        rt.Step(kDt);  // loads the game's tables
        // The step above has to come first, because the tables it loads are read here. The new
        // record must in turn be adopted before CharacterManager is given the player data, or it
        // would work on a different record.
        gm->records().Adopt(std::make_shared<PlayerData>());
        CharacterManager::Instance()->SetData(*gm->records().gameData(), *gm->GetPlayerData());
        em = engine::GameObject::Create("ExploreManager")->AddComponent<ExploreManager>();
        em->checkPointObj = "Prefabs/Battle/Explore/check_point";
        // A run needs one offset more than the crew has members, so these five are enough for a
        // crew of four.
        em->characterStartPosition = {{0, 0, 0}, {-1, 0, 0}, {-2, 0, 0}, {-3, 0, 0}, {-4, 0, 0}};
        auto* mapObject = engine::GameObject::Create("map");
        map = mapObject->AddComponent<ExploreMap>();
        auto* anchors = engine::GameObject::Create("anchors", &mapObject->transform());
        // The anchors stand at x 3, 6 and 9, while the crew starts at 0 and below, so no one
        // begins a run on a check point.
        for (int i = 0; i < 3; ++i)
            engine::GameObject::Create("anchor", &anchors->transform())
                ->transform()
                .SetPosition({3.f + 3 * i, 0, 0});
        map->checkPointsParent = anchors;
        em->map = map;
        point.exploreId = 1;
        // Three windows of 60 seconds each: every window that runs out costs one star.
        point.exploreTime = {60, 60, 60};
        // Three weighted picks fill the three anchors, and the single coin row is the sole
        // candidate. Whatever is drawn, a full run is worth 3 x 25 = 75 coins.
        point.firstMinDrop = 3;
        point.minDrop = 3;
        point.dropItems = {{1, Type::COIN, "", 25, 100}};
        // Messages from the preparation above are dropped, so TearDown judges what the test itself
        // caused.
        errors.clear();
    }
    void TearDown() override {
        // The streamed message is evaluated only when the expectation fails, so front is not
        // called on an empty list.
        EXPECT_TRUE(errors.empty()) << errors.front();
        // The listener writes into this fixture and has to be gone before the fixture is.
        engine::Debug::RemoveLogListener(listener_);
        TestDataDir::TearDown();
    }

    /// The run set up with `crew` and the crew out of the truck.
    void Start(const std::vector<int>& crew) {
        // SetUp prepares the run, and the crew comes out while the runtime steps, hence the second
        // of game time before startGame is checked. A failed ASSERT in here leaves this helper,
        // not the calling test.
        ASSERT_TRUE(em->SetUp(point, crew));
        rt.Run(1, kDt);
        ASSERT_TRUE(em->startGame);
    }
    // Looks at the direct children of the map, because that is where the check points are, not
    // below the anchors object.
    std::vector<ExploreCheckPoint*> CheckPoints() {
        std::vector<ExploreCheckPoint*> list;
        for (engine::Transform* t : map->transform().children())
            if (auto* c = t->gameObject()->GetComponent<ExploreCheckPoint>()) list.push_back(c);
        return list;
    }
    std::vector<int> Ids(const std::vector<Character*>& units) {
        std::vector<int> ids;
        for (Character* c : units) ids.push_back(c->GetData()->id);
        return ids;
    }

    engine::Runtime rt;
    GameManager* gm = nullptr;
    ExploreManager* em = nullptr;
    ExploreMap* map = nullptr;
    ExplorePointItem::ExplorePointData point;
    std::vector<std::string> errors;

private:
    int listener_ = 0;
};

TEST_F(ExploreRunTest, TheLeadPassesDownTheFileAndTheLastDeathFailsTheRun) {
    Start({101, 102, 103});
    ASSERT_EQ(em->leader->GetData()->id, 101);
    EXPECT_EQ(em->leader->gameObject()->name(), ExploreManager::LEADER);
    EXPECT_EQ(Ids(em->GetCharacters()), (std::vector<int>{102, 103, 101})) << "leader last";
    ASSERT_EQ(em->followObjects.size(), 3u) << "one marker each, one for a rescue";

    // A real death of the leader: the first crew member takes over and 103 closes up to marker 0.
    em->leader->hpObject->Damage(1000000);
    // The damage is followed by some steps so that the death and the hand-over can play out before
    // the new order is read.
    rt.Run(0.5f, kDt);
    ASSERT_TRUE(em->leader);
    EXPECT_EQ(em->leader->GetData()->id, 102);
    EXPECT_EQ(em->leader->gameObject()->name(), ExploreManager::LEADER);
    EXPECT_EQ(Ids(em->GetCharacters()), (std::vector<int>{103, 102}));
    // With one follower left at marker 0, the next place in the file is marker 1.
    EXPECT_EQ(em->GetLastWayFollow(), &em->followObjects[1]->transform());
    EXPECT_EQ(em->deadCharacterCount, 1);
    EXPECT_TRUE(em->startGame);

    // A crew member's death leaves the leader alone; the leader's then ends the run.
    Character* last = em->characters.front().get();
    // Reports the death directly, without damage, so the effect on the crew list can be checked at
    // once with no step in between.
    em->DeadCharacter(last);
    EXPECT_EQ(Ids(em->GetCharacters()), (std::vector<int>{102}));
    EXPECT_TRUE(em->startGame);
    em->DeadCharacter(em->leader.get());
    EXPECT_FALSE(em->startGame);
    EXPECT_TRUE(em->finished);
    // One death by damage and two reported directly make three.
    EXPECT_EQ(em->deadCharacterCount, 3);
}

TEST_F(ExploreRunTest, BoardingAfterEveryCheckPointGrantsTheLootAndRecordsTheClear) {
    Start({101, 102});
    auto points = CheckPoints();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(em->totalCheckPoint, 3);
    const int coins = gm->GetPlayerData()->coin;

    points[0]->GetItem();
    points[1]->GetItem();
    em->ArrivalTruck();  // one check point left: the truck does not take the crew
    // Two seconds leave ample time for boarding, so a run that is still going shows a refusal and
    // not a delay.
    rt.Run(2, kDt);
    EXPECT_TRUE(em->startGame);
    EXPECT_FALSE(gm->isClearExplore(1));

    points[2]->GetItem();
    ASSERT_EQ(em->rewardItems.size(), 3u);
    EXPECT_EQ(gm->GetPlayerData()->coin, coins) << "loot waits for the truck";
    em->ArrivalTruck();
    rt.Run(3, kDt);
    EXPECT_FALSE(em->startGame);
    // Three check points of 25 coins each arrive together, at boarding.
    EXPECT_EQ(gm->GetPlayerData()->coin, coins + 75);
    EXPECT_TRUE(gm->isClearExplore(1));
    EXPECT_EQ(gm->GetExploreStar(1), 3) << "cleared within the first window";
}

TEST_F(ExploreRunTest, OnlyTheLeaderSteppingOntoACheckPointTakesIt) {
    Start({101, 102});
    auto points = CheckPoints();
    ASSERT_EQ(points.size(), 3u);
    Character* crew = em->characters.front().get();
    // Both stand on a check point for the same time, so the difference in outcome comes from who
    // leads.
    crew->transform().SetPosition(points[1]->transform().position());
    em->leader->transform().SetPosition(points[0]->transform().position());
    rt.Run(4.5f, kDt);
    EXPECT_EQ(em->currentCheckPoint, 0) << "taken after five seconds inside";
    // Together with the 4.5 seconds above this makes 5.2, just past the five a check point takes.
    rt.Run(0.7f, kDt);
    EXPECT_EQ(em->currentCheckPoint, 1);
    EXPECT_EQ(em->rewardItems.size(), 1u);
    EXPECT_FALSE(points[1]->isGet) << "a crew member takes nothing";
}

TEST_F(ExploreRunTest, AWipedOutCrewGetsNothingOfTheLoot) {
    Start({101});
    // Everything is collected first, so the dead crew is the one thing that keeps the truck from
    // granting the loot.
    for (ExploreCheckPoint* p : CheckPoints()) p->GetItem();
    const int coins = gm->GetPlayerData()->coin;
    em->leader->hpObject->Damage(1000000);
    rt.Run(1, kDt);
    EXPECT_FALSE(em->startGame);
    em->ArrivalTruck();  // a dead crew boards nothing
    rt.Run(2, kDt);
    EXPECT_EQ(gm->GetPlayerData()->coin, coins);
    EXPECT_FALSE(gm->isClearExplore(1));
}

TEST_F(ExploreRunTest, TooFewStartOffsetsForTheCrewAreANamedErrorAndNoRun) {
    em->characterStartPosition.resize(3);  // a crew of three needs four
    // SetUp still succeeds with too few offsets; the error appears once the run is stepped, and
    // startGame stays false.
    ASSERT_TRUE(em->SetUp(point, {101, 102, 103}));
    rt.Run(1, kDt);
    EXPECT_FALSE(em->startGame);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("characterStartPosition holds 3 offsets; a crew of 3 needs 4"),
              std::string::npos)
        << errors[0];
    // This error is expected, and left in the list it would fail the test in TearDown.
    errors.clear();
}

TEST_F(ExploreRunTest, TheStarTimerRunsOnGameTimeFromTheTruck) {
    Start({101});
    // Start has already run for a second, part of which may count, so the flow time is compared
    // with at least 60 and not for equality.
    rt.Run(60, kDt);
    EXPECT_EQ(em->timer.starCount, 2);
    EXPECT_GE(em->timer.flowTime, 60);
    EXPECT_EQ(em->exploreTime, em->timer.flowTime);
    rt.Run(60, kDt);
    EXPECT_EQ(em->timer.starCount, 1);
}

TEST_F(ExploreRunTest, TheSkillGaugeFillsFromKillsAndHitsAndEmptiesWhenUsed) {
    Start({101});
    struct Step {
        const char* what;
        float hitShare;  // < 0: a kill
        int points;
    };
    // The gauge is not reset between steps, so the points are running sums. A kill adds 10, and a
    // hit adds its share of the maximum times 100, cut to a whole number: 0.0199 gives 1.99 and
    // adds 1, taking 20 to 21.
    for (const Step& s :
         {Step{"a kill", -1, 10}, Step{"a tenth of the maximum", 0.1f, 20},
          Step{"a part point is dropped", 0.0199f, 21}, Step{"a whole maximum", 1.0f, 121}}) {
        SCOPED_TRACE(s.what);
        if (s.hitShare < 0)
            em->KillZombie();
        else
            em->CharacterDamaged(s.hitShare);
        EXPECT_EQ(em->currentSkillPoint, s.points);
    }
    // The gauge stands at 121, and using the skill empties it to 0 instead of carrying the surplus
    // over.
    em->Skill();
    EXPECT_EQ(em->currentSkillPoint, 0) << "points above the total are lost";
    em->AddSkillPoint(99);
    em->Skill();
    EXPECT_EQ(em->currentSkillPoint, 99) << "not full: nothing happens";
}

TEST_F(ExploreRunTest, AutoHealPicksTheMostHurtAndTheLeaderOnTies) {
    Start({101, 102, 103});
    EXPECT_FALSE(em->AutoHeal()) << "everyone at full health";
    Character* leader = em->leader.get();
    Character* second = em->characters[0].get();
    Character* third = em->characters[1].get();
    // Health is set as a share of the maximum. The leader and the second tie at 0.5, so the first
    // heal goes to the leader and the next one to the second; the third, at 0.7, is not the lowest
    // in either round.
    leader->hpObject->SetHP(0.5f);
    second->hpObject->SetHP(0.5f);
    third->hpObject->SetHP(0.7f);
    EXPECT_TRUE(em->AutoHeal());
    EXPECT_FLOAT_EQ(leader->hpObject->GetHP(), 1);
    EXPECT_FLOAT_EQ(second->hpObject->GetHP(), 0.5f);
    EXPECT_TRUE(em->AutoHeal());
    EXPECT_FLOAT_EQ(second->hpObject->GetHP(), 1);
}

TEST_F(ExploreRunTest, TheShippedMapsLoadWithTheirCheckPointsAndZombieGroups) {
    // The fixture's own map is removed so that SetUp has to load one by the prefab path of the
    // row.
    engine::Destroy(map->gameObject());
    rt.Step(kDt);
    em->map = {};
    const GameData& design = *gm->records().gameData();
    // A set, so a map named by several rows is loaded and checked once.
    std::set<std::string> maps;
    for (const auto& row : design.explorePointData) maps.insert(row.prefabPath);
    ASSERT_GE(maps.size(), 3u);
    for (const std::string& name : maps) {
        SCOPED_TRACE(name);
        // Keeps the coin-only contents and changes just the map. A rate of 100 also covers the
        // full range of a percent pick, so anchors beyond the three weighted ones hold coins too
        // and the count below comes out exact.
        ExplorePointItem::ExplorePointData row = point;
        row.prefabPath = name;
        // The same manager runs every map in turn, so what the previous round left behind is
        // cleared by hand.
        em->map = {};
        em->totalCheckPoint = 0;
        em->finished = false;
        ASSERT_TRUE(em->SetUp(row, {101, 102, 103, 104}));
        ExploreMap* loaded = em->map.get();
        ASSERT_TRUE(loaded);
        std::vector<engine::SpriteRenderer*> drawn;
        loaded->GetComponentsInChildren(drawn, true);
        EXPECT_GT(drawn.size(), 10u) << "ground, walls and props";
        for (engine::SpriteRenderer* r : drawn) {  // a night copy takes its picture each frame
            if (r->gameObject()->name() != "shadow") {
                EXPECT_TRUE(r->sprite()) << r->gameObject()->name() << " has no picture";
            }
        }
        EXPECT_GE(loaded->GetTotalCheckPoints(), 3);
        EXPECT_EQ(em->totalCheckPoint, loaded->GetTotalCheckPoints()) << "all coins: all counted";
        ASSERT_TRUE(loaded->zombieManager);
        EXPECT_FALSE(loaded->zombieManager->triggerSpawnZombies.empty());
        // The map names its last group by id, and that id has to exist among its spawn groups.
        EXPECT_TRUE(loaded->zombieManager->triggerSpawnZombies.count(loaded->lastSpawnId));
        rt.Run(1, kDt);
        EXPECT_TRUE(em->startGame);
        for (auto& [id, group] : loaded->zombieManager->triggerSpawnZombies)
            EXPECT_FALSE(group->activeSelf()) << "group " << id << " waits for its trigger";
        // Ends the run while its map still exists; the map is destroyed after that, and a step
        // passes before the next one is loaded.
        em->GameOver();
        engine::Destroy(loaded->gameObject());
        rt.Step(kDt);
    }
}

TEST_F(ExploreRunTest, TheTruckBringsTheCrewAndTakesItAwayWithItsKillZoneOnWhileDriving) {
    em->truckObj = "Prefabs/Battle/Explore/truck";
    using Step = ObjectTweener::Data;
    // The way in runs from x -6 to 0 in two seconds, 3 units a second. The way out below gives no
    // start position and ends at x 10.
    map->truckInitTweenData =
        Step{ObjectTweener::Type::MOVING, true, {-6, 0, 0}, {0, 0, 0}, 2, engine::Ease::Linear, 0};
    map->truckFinishTweenData =
        Step{ObjectTweener::Type::MOVING, false, {}, {10, 0, 0}, 2, engine::Ease::Linear, 0};
    // Start is not used here, because it expects the run to have begun after one second, and this
    // truck needs 2.5 to arrive.
    ASSERT_TRUE(em->SetUp(point, {101, 102}));
    rt.Run(1.5f, kDt);  // the half-second wait, then half of the drive in
    ASSERT_TRUE(map->truckTransform);
    engine::Transform& truck = map->truckTransform->transform();
    EXPECT_FALSE(em->startGame) << "the crew waits in the truck";
    // After the half-second wait one second of driving is done: -6 + 3 = -3.
    EXPECT_NEAR(truck.position().x, -3, 0.2f);
    ASSERT_TRUE(map->truckKillobj);
    EXPECT_TRUE(map->truckKillobj->activeSelf()) << "the kill zone clears the road in";

    // Three seconds in all, half a second more than the wait and the drive take.
    rt.Run(1.5f, kDt);
    EXPECT_TRUE(em->startGame);
    EXPECT_NEAR(truck.position().x, 0, 1e-3f) << "stopped where the map says";
    EXPECT_FALSE(map->truckKillobj->activeSelf()) << "off while the crew walks round it";
    EXPECT_TRUE(em->leader->gameObject()->activeSelf());

    for (ExploreCheckPoint* p : CheckPoints()) p->GetItem();
    em->ArrivalTruck();
    rt.Run(1, kDt);  // boarding, then half of the drive out
    EXPECT_FALSE(em->startGame);
    EXPECT_TRUE(map->truckKillobj->activeSelf());
    // Boarding uses up part of this second, so the test asks for clear movement and not for an
    // exact place.
    EXPECT_GT(truck.position().x, 1);
    rt.Run(2, kDt);
    EXPECT_NEAR(truck.position().x, 10, 1e-3f);
}

TEST_F(ExploreRunTest, ATakenCheckPointShowsWhatItHeldUntilItsPopUpEnds) {
    em->fieldItemObj = "Prefabs/Battle/Explore/field_item";
    em->coinSprite = engine::Sprite::Load("Graphics/TownResource/COIN");
    em->emptySprite = engine::Sprite::Load("Graphics/Prop/box_empty");
    // The pictures must have loaded, or a comparison of two null sprites would pass without
    // proving anything.
    ASSERT_TRUE(em->coinSprite && em->emptySprite);
    Start({101});
    ExploreCheckPoint* point0 = CheckPoints().front();
    struct Case {
        const char* what;
        ExploreCheckPoint::Data content;
        engine::SpritePtr picture;
    };
    // The expected picture follows the type: empty contents and traps share the empty box, while
    // an item text such as "2_3" leads to the sprite of item type 2 at level 3.
    const Case cases[] = {
        {"coins", {1, Type::COIN, 0, "", 25, 0}, em->coinSprite},
        {"nothing", {2, Type::NONE, 0, "", 0, 0}, em->emptySprite},
        {"a trap", {3, Type::TRAP, 0, "201", 0, 0}, em->emptySprite},
        {"an item",
         {4, Type::CHARACTER_ITEM, 0, "2_3", 0, 0},
         gm->GetCharacterItemSprite(static_cast<Character::ItemType>(2), 3)},
        {"food",
         {5, Type::RESOURCE, 0, "1", 40, 0},
         gm->GetResourceSprite(static_cast<Resource::Type>(1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.picture);
        // One check point serves all cases: new data is set after each taking, and GetItem must
        // then show the new content.
        point0->SetData(c.content);
        point0->GetItem();
        // Pop-ups of earlier cases may still be children here, but they are inactive, so the
        // active one belongs to this case.
        ExploreFieldItem* shown = nullptr;
        for (engine::Transform* child : point0->transform().children())
            if (auto* f = child->gameObject()->GetComponent<ExploreFieldItem>();
                f && f->gameObject()->activeSelf())
                shown = f;
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->itemSprite->sprite(), c.picture);
        rt.Run(2, kDt);
        EXPECT_FALSE(shown->gameObject()->activeSelf()) << "gone when its pop-up ends";
    }
}

TEST_F(ExploreRunTest, TheMapsRoomsHoldTheCameraAndTheSecondIsEnteredWithoutAnimation) {
    auto* camera = engine::GameObject::Create("camera");
    em->cam = camera->AddComponent<engine::FollowCamera>();
    // The rooms meet at x 6: the first spans -4 to 6 and the second 6 to 16. They are set before
    // Start so that the run begins with them.
    map->camRect = {-4, -4, 10, 8};
    map->camRect2 = {6, -4, 10, 8};
    map->isTwoRoom = true;
    Start({101});
    auto* rooms = camera->GetComponent<engine::CameraRooms>();
    ASSERT_TRUE(rooms);
    ASSERT_EQ(rooms->rooms.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const engine::Rect want = i == 0 ? map->camRect : map->camRect2;
        const engine::Rect& got = rooms->rooms[static_cast<size_t>(i)].rect;
        EXPECT_EQ(std::vector<float>({got.x, got.y, got.width, got.height}),
                  std::vector<float>({want.x, want.y, want.width, want.height}));
        EXPECT_EQ(rooms->rooms[static_cast<size_t>(i)].transitionDuration, 0);
    }
    EXPECT_EQ(rooms->currentRoomIndex(), 0);
    // x 11 is the middle of the second room, well away from the shared edge. A single step must
    // complete the change, as the transition duration is 0.
    em->leader->transform().SetPosition({11, 0, 0});
    rt.Step(kDt);
    EXPECT_EQ(rooms->currentRoomIndex(), 1);
    EXPECT_FALSE(rooms->IsTransitioning());
}

TEST_F(ExploreRunTest, TheStickShowsAndSteersWhoeverLeads) {
    auto* stickObject = engine::GameObject::Create("stick");
    // Hidden at first, so finding it active after Start shows that the run turned it on.
    stickObject->SetActive(false);
    Joystick* stick = stickObject->AddComponent<Joystick>();
    Start({101, 102});
    EXPECT_TRUE(stickObject->activeSelf()) << "shown for the run";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "the first leader" : "after the hand-over");
        Character* steered = em->leader.get();
        const float x = steered->transform().position().x;
        // The stick event is raised by hand and no step follows, so the movement comes from the
        // listener itself.
        stick->eventListener.Invoke({1, 0});
        EXPECT_GT(steered->transform().position().x, x);
        // A hand-over has to replace the listener of the old leader. If it were added beside it,
        // the count would be 2 in the second round.
        EXPECT_EQ(stick->eventListener.listenerCount(), 1);
        if (round == 0) {
            em->leader->hpObject->Damage(1000000);
            rt.Run(0.5f, kDt);
            ASSERT_EQ(em->leader->GetData()->id, 102);
        }
    }
}

TEST_F(ExploreRunTest, EveryDropOfTheRunsZombiesIsAPickupOfItsPool) {
    Start({101});
    struct Case {
        const char* name;
        ItemType type;
    };
    for (const Case& c :
         {Case{"coin_explore", ItemType::COIN}, Case{"darkness", ItemType::DARKNESS},
          Case{"confuse", ItemType::CONFUSION}}) {
        SCOPED_TRACE(c.name);
        // The name is both the pool asked for and the path the pickup must carry.
        FieldItem* item = em->GetItem(c.name);
        ASSERT_TRUE(item);
        ItemObject* body = item->GetComponentInChildren<ItemObject>(true);
        ASSERT_TRUE(body);
        EXPECT_EQ(body->itemData.type, c.type);
        EXPECT_EQ(body->itemData.path, c.name) << "it goes back to its own pool";
        ASSERT_EQ(em->currentFieldItems.size(), 1u);
        // Returning the item must also take it off the list of items in the field, which leaves
        // the list empty for the next case.
        em->PutItem(item);
        EXPECT_TRUE(em->currentFieldItems.empty());
    }
}

TEST_F(ExploreRunTest, ASpawnerKeepsMaxCountAliveAndReplacesADeathAtOnce) {
    auto* zombies = engine::GameObject::Create("zombies", &map->transform())
                        ->AddComponent<ExploreZombieManager>();
    zombies->Init();
    auto* spawnerObject = engine::GameObject::Create("spawner", &map->transform());
    // The object is inactive while the component is added and filled in, so the spawner begins
    // with its final limits and list when it is switched on below.
    spawnerObject->SetActive(false);
    auto* spawner = spawnerObject->AddComponent<ExploreZombieSpawner>();
    spawner->maxCount = 2;
    spawner->spawnTerm = 1;
    spawner->spawnList = {"zombie_normal"};
    spawnerObject->SetActive(true);
    // A dead zombie may still be in the list, so both the reference and the alive flag are
    // checked.
    auto alive = [&] {
        int n = 0;
        for (auto& z : spawner->currentZombies)
            if (z && z->alive) ++n;
        return n;
    };
    // At one spawn a second, eight seconds would allow far more than two zombies, so the count
    // shows that the limit holds.
    rt.Run(8, kDt);
    EXPECT_EQ(alive(), 2) << "never more than maxCount";
    // The id counter grows with each spawn. At 2 it rules out zombies that came and went unseen,
    // and one replacement later must bring it to 3.
    EXPECT_EQ(zombies->checkZombieId, 2);
    spawner->currentZombies.front()->hpObject->Damage(1000000);
    rt.Run(4, kDt);  // the body goes, a replacement comes
    EXPECT_EQ(alive(), 2);
    EXPECT_EQ(zombies->checkZombieId, 3);
}

TEST_F(ExploreRunTest, AnAutoExploreChecksFoodAndTicketBeforeSpendingEither) {
    // 30 seconds lie within the first window of 60, which gives the three stars auto explore asks
    // for.
    gm->ClearExplore(1, 30);  // three stars
    ASSERT_EQ(gm->GetExploreStar(1), 3);
    PlayerData* p = gm->GetPlayerData();
    auto set = [&](int food, int tickets) {
        p->hasResources[Resource::Type::FOOD] = food;
        p->hasResources[Resource::Type::AUTO_TICKET] = tickets;
    };
    using R = ExploreCost::AutoRefusal;
    struct Case {
        const char* what;
        int food, tickets;
        R refusal;
    };
    // The price is 10 food and one ticket. The first case is one food short with a ticket in hand;
    // the second has plenty of food and no ticket, so each refusal has a single cause.
    for (const Case& c : {Case{"food short", 9, 1, R::FOOD}, Case{"no ticket", 50, 0, R::TICKET}}) {
        SCOPED_TRACE(c.what);
        set(c.food, c.tickets);
        const int coins = p->coin;
        EXPECT_EQ(ExploreCost::CheckAutoExplore(point, 10), c.refusal);
        // A refused attempt returns no loot and must leave food, ticket and coins alike untouched.
        EXPECT_FALSE(ExploreCost::AutoExplore(point, 10));
        EXPECT_EQ(gm->GetResource(Resource::Type::FOOD), c.food) << "nothing spent";
        EXPECT_EQ(gm->GetResource(Resource::Type::AUTO_TICKET), c.tickets);
        EXPECT_EQ(p->coin, coins);
    }
    set(10, 1);
    const int coins = p->coin;
    // The exact price is in stock, so success takes both resources to 0. A random source that
    // answers 0 picks the first row each time: three picks of 25 coins make 75.
    auto loot = ExploreCost::AutoExplore(point, 10, [](int) { return 0; });
    ASSERT_TRUE(loot);
    ASSERT_EQ(loot->size(), 3u) << "firstMinDrop picks, all weighted coins";
    EXPECT_EQ(gm->GetResource(Resource::Type::FOOD), 0);
    EXPECT_EQ(gm->GetResource(Resource::Type::AUTO_TICKET), 0);
    EXPECT_EQ(p->coin, coins + 75);
    EXPECT_EQ(gm->GetExploreStar(1), 3) << "no clear time recorded";
    point.exploreId = 2;  // no stars there
    set(10, 1);
    // Food and ticket suffice again, so the refusal can come only from the missing stars of
    // explore 2.
    EXPECT_EQ(ExploreCost::CheckAutoExplore(point, 10), R::STARS);
}

}  // namespace
