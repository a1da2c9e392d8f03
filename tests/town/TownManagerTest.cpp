// The town manager in a small town: its camera views and rooms, touch pan under popups, camera
// trips, the survivors' figures, the worker figures' resting queue and the rescue dialogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle/BattleManager.h"
#include "game/CharacterManager.h"
#include "game/PrefsKey.h"
#include "modes/ArenaDeployManager.h"
#include "platform/device/Prefs.h"
#include "platform/motion/CameraPanZoom.h"
#include "platform/motion/CameraRooms.h"
#include "platform/motion/FollowCamera.h"
#include "town/TownFixture.h"
#include "units/CharacterPatrol.h"
#include "units/CharacterWorker.h"
#include "units/HPObject.h"

namespace vosk {
namespace {

using Cam = TownManager::Camera;

// Puts a following camera, two rooms and the pan control on the base fixture's camera, and gives
// the town manager the view points and areas it steers them with. Tests call the manager's camera
// methods, let frames run, and read the result from these parts and from the heads-up display.
class TownManagerTest : public test::TownSceneTest {
protected:
    void SetUp() override {
        TownSceneTest::SetUp();
        engine::GameObject* go = camera->gameObject();
        follow = go->AddComponent<engine::FollowCamera>();
        rooms = go->AddComponent<engine::CameraRooms>();
        rooms->autoEnter = false;
        // The order of adding gives the indices the tests check: 0 is the town, 1 the battle side.
        // The rooms meet at x = 6, so the town view at 0 lies in the first, and the deploy view at
        // 10 and the battle view at 16 lie in the second.
        rooms->AddRoom({"town", {-6, -6, 12, 12}, 0.5f});
        rooms->AddRoom({"battle", {6, -6, 20, 12}, 0.5f});
        pan = go->AddComponent<engine::CameraPanZoom>();
        town->fieldCamera = follow;
        auto place = [](const char* name, engine::Vector3 at) {
            auto* o = engine::GameObject::Create(name);
            o->transform().SetPosition(at);
            return o;
        };
        town->hqTransform = place("TownView", {0, 0, 0});
        town->deployTransform = place("DeployView", {10, 0, 0});
        town->battleTransform = place("BattleView", {16, 0, 0});
        town->panEnableObj = place("PanEnable", {0, 0, 0});
        // Starts inactive, so a test can see a camera trip switch it on and its end switch it off.
        town->panEnableObj->SetActive(false);
        // This area covers x from -5 to -3 and the scavenger area x from 4 to 5. They do not
        // overlap, so a figure's position shows which one it belongs to.
        town->patrolAreas = {{-5, -5, 2, 2}};
        town->scavengerArea = {4, 4, 1, 1};
        // The base SetUp has already run a frame with the town manager in the scene, before rooms
        // and view points existed, so Start() is called by hand once they do.
        town->Start();  // binds the rooms given above
        // Gives the arrival in the town view time to finish; until then the camera may still be
        // held by a target.
        rt.Run(1.f);
    }
    /// A hired survivor of the roster with a model drawn from `path`.
    Character::CurrentData& Hire(int id, const char* path) {
        // Fills only the design table and the player's record. The figures appear once a test
        // passes both to CharacterManager with SetData(), so hiring comes first.
        Character::ModelData m;
        m.id = id;
        m.path = path;
        m.hp = 100;
        m.speed = 1.5f;
        design().characterDatas.push_back(m);
        // The caller gets a reference into the player's own record, so a later change to currentHp
        // or working is what the next update of the figures reads.
        Character::CurrentData& c = player().characterDatas[id];
        c = Character::CurrentData(m, 1);
        return c;
    }
    // Compares the objects themselves, not positions, so it stays true during a trip when the
    // camera has not reached the target yet.
    bool Following(engine::GameObject* target) const {
        return std::any_of(follow->targets().begin(), follow->targets().end(),
                           [&](const auto& t) { return t.object.get() == target; });
    }

    engine::FollowCamera* follow = nullptr;
    engine::CameraRooms* rooms = nullptr;
    engine::CameraPanZoom* pan = nullptr;
};

TEST_F(TownManagerTest, CameraViewsAndTheirRooms) {
    EXPECT_EQ(rooms->currentRoomIndex(), 0) << "the town view at start";
    EXPECT_FALSE(town->isBattle);
    EXPECT_EQ(hud->town().currentTownCam, Cam::TOWN);
    EXPECT_TRUE(follow->targets().empty()) << "the arrival lets the camera go";
    EXPECT_TRUE(pan->panEnabled());
    EXPECT_TRUE(pan->zoomEnabled());

    // isBattle changes with the call itself, while room index, buttons and zoom follow when the
    // camera arrives. That is why the checks lie on both sides of the run.
    town->SetDeployCamera();
    EXPECT_TRUE(town->isBattle);
    EXPECT_FALSE(pan->panEnabled()) << "no pan while the room changes";
    rt.Run(1.f);
    EXPECT_EQ(rooms->currentRoomIndex(), 1);
    EXPECT_EQ(hud->town().currentTownCam, Cam::DEPLOY);
    EXPECT_FALSE(pan->zoomEnabled()) << "no pinch on the battle side";
    EXPECT_TRUE(pan->panEnabled());

    BattleManager::Instance()->isStartGame = true;
    // Reports an arrival in room 1 directly, without a camera move, so only the running battle
    // differs from the arrival above: the same room now gives BATTLE instead of DEPLOY.
    town->FinishedRoomTransition(1, 1);
    EXPECT_EQ(hud->town().currentTownCam, Cam::BATTLE) << "a running battle shows its buttons";
    // The battle manager is reached through its instance, so the flag is cleared before the way
    // back to the town is checked.
    BattleManager::Instance()->isStartGame = false;

    town->SetTownCamera();
    EXPECT_FALSE(town->isBattle);
    rt.Run(1.f);
    EXPECT_EQ(rooms->currentRoomIndex(), 0);
    EXPECT_EQ(hud->town().currentTownCam, Cam::TOWN);
    EXPECT_TRUE(pan->zoomEnabled());
}

TEST_F(TownManagerTest, TheBattleViewZoomsOutOntoTheDeployArea) {
    town->SetBattleCamera();
    EXPECT_TRUE(town->isBattle);
    EXPECT_FALSE(pan->panEnabled());
    // Just over a second in, the zoom has reached its size but the camera is still held on the
    // deploy point. It is let go, and the battle buttons come, within the next second.
    rt.Run(1.05f);
    EXPECT_NEAR(follow->size(), town->battleZoomScale, 0.01f);
    EXPECT_TRUE(Following(town->deployTransform.get()));
    rt.Run(1.f);
    EXPECT_TRUE(follow->targets().empty());
    EXPECT_EQ(hud->town().currentTownCam, Cam::BATTLE);
}

TEST_F(TownManagerTest, LeavingTheBattleEndsTheDecoyViewAndReturnsToTheTownView) {
    town->SetDeployCamera();
    rt.Run(1.f);
    // The decoy skill used as the wave is won: the town button comes while its view still runs.
    town->SetPigCamera();
    // The decoy view must still hold the camera on the battle point when the town button comes, or
    // the test would not meet the overlap it is about.
    rt.Run(1.1f);
    ASSERT_TRUE(Following(town->battleTransform.get()));
    town->SetTownCamera();
    // Long enough for anything left of the decoy view to run out, so a late step that took the
    // camera away again would be caught.
    rt.Run(3.f);
    EXPECT_EQ(rooms->currentRoomIndex(), 0);
    // The town point is at x = 0 and the battle point at x = 16. If the battle point were still a
    // target, x would settle away from 0.
    const engine::Vector3 at = camera->transform().position();
    EXPECT_NEAR(at.x, 0.f, 0.01f) << "held between the town and the battle point";
    EXPECT_NEAR(at.y, 0.f, 0.01f);
}

TEST_F(TownManagerTest, PanWaitsForThePopupsToClose) {
    // The pan depends on popups really being open, so the recording manager is replaced by the
    // real one.
    PopupManager* real = RealPopups();
    town->PausePan(true);
    EXPECT_FALSE(pan->panEnabled());
    real->Message("one");
    // Releasing the pause does not switch the pan on right away. The decision falls at the end of
    // the frame, and here the open message keeps it off.
    town->PausePan(false);
    EXPECT_FALSE(pan->panEnabled()) << "off at once";
    rt.Step(1.f / 60.f);
    EXPECT_FALSE(pan->panEnabled()) << "a popup is still open";
    real->CloseAll();
    // The release made under the open message left the pan off, so it is asked for again. Even
    // with no popup left it takes effect only after the next frame step.
    town->PausePan(false);
    EXPECT_FALSE(pan->panEnabled());
    rt.Step(1.f / 60.f);
    EXPECT_TRUE(pan->panEnabled()) << "back at the end of the frame";
}

TEST_F(TownManagerTest, ACameraTripLastsASecond) {
    engine::GameObject* farm = Object(Building::Type::FARM).gameObject();
    town->SetTargetCamera(farm);
    EXPECT_TRUE(Following(farm));
    EXPECT_FALSE(pan->panEnabled());
    EXPECT_TRUE(town->panEnableObj->activeSelf());
    // The two runs bracket the second: at 0.9 the farm is still the target, at 1.1 the camera is
    // free.
    rt.Run(0.9f);
    EXPECT_TRUE(Following(farm));
    rt.Run(0.2f);
    EXPECT_TRUE(follow->targets().empty());
    EXPECT_FALSE(town->panEnableObj->activeSelf());
}

TEST_F(TownManagerTest, RestingWorkersCloseUpTheirQueue) {
    MakeWorkers();
    ASSERT_EQ(town->restWorkers.size(), 3u);
    // Reads the queue anew on each call, so after a worker has left, index 1 means the former
    // third.
    auto at = [&](size_t i) { return town->restWorkers[i]->transform().position(); };
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(at(i), town->workerWaitPositions[i]);
    // Remembered before the queue changes, to show that the worker is taken from the front and
    // this one moves up.
    CharacterWorker* second = town->restWorkers[1].get();
    CharacterWorker* leaving = town->GetRestWorker();
    ASSERT_NE(leaving, nullptr);
    EXPECT_EQ(town->restWorkers.size(), 2u);
    EXPECT_EQ(town->restWorkers[0].get(), second);
    EXPECT_EQ(at(0), town->workerWaitPositions[0]) << "the queue closes up";
    EXPECT_EQ(at(1), town->workerWaitPositions[1]);
    // Marks the worker as busy, so the check below proves that joining the queue again clears
    // isWorking.
    leaving->StartWork();
    town->AddRestWorker(leaving);
    EXPECT_EQ(town->restWorkers.back().get(), leaving);
    EXPECT_EQ(at(2), town->workerWaitPositions[2]) << "back at the end";
    EXPECT_FALSE(leaving->isWorking);
    town->AddRestWorker(leaving);
    EXPECT_EQ(town->restWorkers.size(), 3u) << "never twice in the queue";

    // Taking the three resting workers empties the queue, and the next request gives null, which
    // callers have to expect.
    for (int i = 0; i < 3; ++i) town->GetRestWorker();
    EXPECT_EQ(town->GetRestWorker(), nullptr) << "none left";
}

TEST_F(TownManagerTest, MissingWorkerFiguresAreMadeOfTheirKind) {
    gm->wallet().defaultWorker = 2;
    MakeWorkers();
    EXPECT_EQ(town->GetDefaultWorkerRestCount(), 2);
    // Two default figures exist and three are wanted, plus one extra worker. One of each kind is
    // added, for 2 + 1 + 1 = 4 in the queue.
    gm->wallet().defaultWorker = 3;
    player().hasResources[Resource::Type::WORKER_EXTEND] = 1;
    MakeWorkers();
    EXPECT_EQ(town->GetDefaultWorkerRestCount(), 3) << "the missing default figure";
    EXPECT_EQ(town->GetExtendWorkerRestCount(), 1) << "and the extra one, both resting";
    MakeWorkers();
    EXPECT_EQ(town->restWorkers.size(), 4u) << "nothing more once every worker has one";
}

TEST_F(TownManagerTest, SurvivorsPatrolHideAndComeBack) {
    Character::CurrentData& hurt = Hire(101, "survivor_pistol");
    // A working value other than 0 means the survivor is away, which places the figure in the
    // scavenger area instead of a patrol area.
    Hire(102, "survivor_rifle").working = 9;
    CharacterManager::Instance()->SetData(design(), player());  // the roster shows them
    Character* unit = town->GetCharacter(101);
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(unit->gameObject()->activeSelf());
    EXPECT_EQ(unit->ID(), "101");
    EXPECT_EQ(unit->side(), HPObject::Side::PLAYER);
    EXPECT_TRUE(unit->alive);
    EXPECT_FALSE(unit->isBattle);
    ASSERT_NE(unit->patrol.get(), nullptr);
    EXPECT_EQ(unit->patrol->patrolArea, town->patrolAreas[0]);
    EXPECT_TRUE(town->patrolAreas[0].Contains(
        {unit->transform().position().x, unit->transform().position().y}));
    EXPECT_EQ(town->GetCharacter(102)->patrol->patrolArea, town->scavengerArea) << "on a run";

    // It walks about its area on its own.
    engine::Vector3 from = unit->transform().position();
    // A figure may stand for a while before it moves, so the loop allows up to 40 x 0.25 = 10
    // seconds and stops at the first change of position.
    bool walked = false;
    for (int i = 0; i < 40 && !walked; ++i) {
        rt.Run(0.25f);
        walked = unit->transform().position() != from;
        engine::Vector3 at = unit->transform().position();
        EXPECT_TRUE(town->patrolAreas[0].Contains({at.x, at.y})) << "stays in its area";
    }
    EXPECT_TRUE(walked);

    // At 0 the figure is only switched off. The object stays, so the pointer taken earlier can be
    // used again once health returns.
    hurt.currentHp = 0;
    town->UpdateCharacters();
    EXPECT_FALSE(unit->gameObject()->activeSelf()) << "hidden at 0 hit points";
    EXPECT_EQ(town->GetCharacter(101), unit) << "but kept";
    hurt.currentHp = 50;
    town->UpdateCharacters();
    EXPECT_TRUE(unit->gameObject()->activeSelf());
    EXPECT_TRUE(unit->alive);
    ASSERT_NE(unit->GetHPObj(), nullptr);
    // The bar holds a fraction: 50 of 100 hit points give 0.5.
    EXPECT_FLOAT_EQ(unit->GetHPObj()->GetHP(), 0.5f) << "bound to the record's health";
    EXPECT_EQ(town->GetCharacter(103), nullptr);
}

TEST_F(TownManagerTest, SurvivorsAtTheHospitalDoNotWander) {
    Hire(101, "survivor_pistol");
    Hire(102, "survivor_rifle").currentHp = 20;
    Hire(103, "survivor_shotgun").currentHp = 30;
    // The middle value is the survivor in the bed, and 0 there leaves it empty. Survivor 102 still
    // has 20 hit points, so it is the bed that hides the figure and not its health.
    player().bedDatas = {BedData{0, 102, 0}};
    player().healWaitCharacters = {103};
    CharacterManager::Instance()->SetData(design(), player());
    EXPECT_FALSE(town->GetCharacter(102)->gameObject()->activeSelf()) << "lying in a bed";
    Character* waiting = town->GetCharacter(103);
    ASSERT_TRUE(waiting->gameObject()->activeSelf());
    // The first in the waiting queue stands at the hospital's first work position.
    EXPECT_EQ(waiting->transform().position(), Object(Building::Type::HOSPITAL).GetWorkPosition(0))
        << "waits at the hospital";
    rt.Run(3.f);
    EXPECT_EQ(waiting->transform().position(), Object(Building::Type::HOSPITAL).GetWorkPosition(0))
        << "and stays there";

    // Out of bed and queue: both go back to wandering the town.
    player().bedDatas = {BedData{0, 0, 0}};
    // Health stays at 20 and 30, so leaving bed and queue is enough to make both figures wander
    // again, even while they are still hurt.
    player().healWaitCharacters.clear();
    town->UpdateCharacters();
    for (int id : {102, 103}) {
        Character* unit = town->GetCharacter(id);
        EXPECT_TRUE(unit->gameObject()->activeSelf()) << id;
        engine::Vector3 at = unit->transform().position();
        EXPECT_TRUE(town->patrolAreas[0].Contains({at.x, at.y})) << id;
    }
}

TEST_F(TownManagerTest, StateColoursAndArenaSides) {
    town->stateColor = {{Building::State::BUILDING, engine::Color(1, 0, 0, 1)},
                        {Building::State::BUILDING, engine::Color(0, 1, 0, 1)}};
    // With two entries for one state the red one is taken, so the order of the list matters. A
    // state without an entry gets white.
    EXPECT_EQ(town->GetColor(Building::State::BUILDING), engine::Color(1, 0, 0, 1))
        << "the first entry of the state";
    EXPECT_EQ(town->GetColor(Building::State::PRODUCING), engine::Color::white());

    auto side = [](const char* name) {
        return engine::GameObject::Create(name)->AddComponent<ArenaDeployManager>();
    };
    town->arenaDeployManagerPlayer = side("PlayerSide");
    town->arenaDeployManagerEnemy = side("EnemySide");
    PlayerArenaData record;
    record.nickName = "rival";
    // The flag picks the side: false fills the enemy's, true the player's. The other side is
    // switched off each time, so the two are not shown together.
    town->SetArenaDeploy(record, false);
    EXPECT_FALSE(town->arenaDeployManagerPlayer->gameObject()->activeSelf());
    ASSERT_TRUE(town->arenaDeployManagerEnemy->gameObject()->activeSelf());
    ASSERT_TRUE(town->arenaDeployManagerEnemy->data.has_value());
    EXPECT_EQ(town->arenaDeployManagerEnemy->data->nickName, "rival");
    town->SetArenaDeploy(record, true);
    EXPECT_TRUE(town->arenaDeployManagerPlayer->gameObject()->activeSelf());
    EXPECT_FALSE(town->arenaDeployManagerEnemy->gameObject()->activeSelf());
}

TEST_F(TownManagerTest, TheRescueDialoguePlaysOnce) {
    Character::ModelData m;
    m.id = 7;
    m.path = "survivor_sniper";
    m.rescue_dialogue = 1007;
    design().characterDatas.push_back(m);
    PopupDialogue::Data row;
    row.id = 1007;
    row.message = "Thanks for getting me out.";
    // The survivor's rescue_dialogue is the key into this table, so both have to carry 1007 for
    // the line to be found.
    design().dialogueDatas[1007] = {row};
    // Holds the id of the rescued survivor until the camera is back in the town room; that arrival
    // looks up the survivor and opens the dialogue.
    engine::Prefs::SetInt(PrefsKey::CHARACTER_RESCUE, 7);
    town->FinishedRoomTransition(0, 1);
    EXPECT_EQ(popups->opened, std::vector<std::string>{"dialogue"});
    EXPECT_FALSE(engine::Prefs::HasKey(PrefsKey::CHARACTER_RESCUE));
    // The key is gone after the first arrival, so the same transition opens nothing more and the
    // count stays at 1.
    town->FinishedRoomTransition(0, 1);
    EXPECT_EQ(popups->opened.size(), 1u) << "the next return plays nothing";

    // An id of 0 stands for nobody: no dialogue opens, yet the key is still removed and cannot
    // linger until a later return.
    engine::Prefs::SetInt(PrefsKey::CHARACTER_RESCUE, 0);
    town->FinishedRoomTransition(0, 1);
    EXPECT_EQ(popups->opened.size(), 1u);
    EXPECT_FALSE(engine::Prefs::HasKey(PrefsKey::CHARACTER_RESCUE)) << "deleted in every case";
}

}  // namespace
}  // namespace vosk
