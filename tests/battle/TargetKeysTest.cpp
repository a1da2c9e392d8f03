// Every target map files a unit under its side and ID: the units the battle's spawners put on
// one field must never share such a key.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/DecoyPigs.h"
#include "battle/DeployFixture.h"
#include "battle/ObstacleManager.h"
#include "battle/ZombieManager.h"
#include "platform/core/GameObject.h"
#include "units/HPObject.h"

namespace vosk::test {
namespace {

class TargetKeysTest : public DeployTest {
protected:
    void SetUp() override {
        DeployTest::SetUp();
        Obstacle::ModelData wall;
        wall.id = 1;
        wall.type = Obstacle::Type::OBSTACLE;
        wall.path = "barricade_wood";
        wall.hp = 50;
        design().obstacleDatas = {wall};
        Character::ModelData zombie;
        zombie.id = 201;
        zombie.path = "zombie_normal";
        zombie.hp = 40;
        zombie.speed = 1;
        design().zombieDatas = {zombie};
        // A survivor numbered as low as the pigs are.
        Character::ModelData survivor;
        survivor.id = 1;
        survivor.name = "character_name_1";
        survivor.path = "survivor_pistol";
        survivor.hp = 100;
        design().characterDatas.push_back(survivor);
        // The manager is given the obstacle models separately, and this has to wait until the
        // design data above is filled in.
        ObstacleManager::Instance()->SetModelData(design().obstacleDatas);
        zombies = engine::GameObject::Create("ZombieManager")->AddComponent<ZombieManager>();
        pigs = engine::GameObject::Create("DecoyPigs")->AddComponent<DecoyPigs>();
        // The number of pigs that one GoPigs call brings; the tests rely on one unless they raise
        // it.
        pigs->num = 1;
        pigs->spawnArea = engine::Rect(0, 0, 1, 1);
        pigs->patrolArea = engine::Rect(0, 0, 1, 1);
    }
    /// An owned mechanic standing on cell `key` of the saved deck.
    void Mechanic(int id, const std::string& key) {
        // A mechanic is written in two places that must agree: the owned list says which cell it
        // stands on, and the deck says which mechanic the cell holds. The same `id` and `key` link
        // them.
        Obstacle::CurrentData c;
        c.id = id;
        c.modelId = 1;
        c.currentHp = c.maxHp = 50;
        c.deploy = key;
        player().obstacleDatas.push_back(c);
        DeployData d(key);
        d.type = DeployType::MECHANIC;
        d.deployId = id;
        player().currentDeck[key] = d;
    }
    static std::pair<HPObject::Side, std::string> Key(Character* unit) {
        EXPECT_NE(unit, nullptr);
        // A missing unit gives an empty ID rather than a crash, so the caller's check for empty
        // IDs fails as well.
        if (!unit || !unit->GetHPObj()) return {HPObject::Side::NONE, ""};
        return {unit->GetHPObj()->side, unit->ID()};
    }

    ZombieManager* zombies = nullptr;
    DecoyPigs* pigs = nullptr;
};

// The numbers are picked to collide: survivor 1, mechanics 0 and 1, and the pig counted 1. Only
// the side or the form of the ID can keep them apart.
TEST_F(TargetKeysTest, APigASurvivorAZombieAndTwoMechanicsAreFiveTargets) {
    Hire(1);
    Mechanic(0, "1_0");
    Mechanic(1, "2_0");
    // Comes after both Mechanic calls, which fill the list passed here, and before the field is
    // shown.
    ObstacleManager::Instance()->SetCurrentData(player().obstacleDatas);
    Show();
    Place(1, "0_0");
    zombies->GameStart();
    zombies->SpawnZombie("zombie_normal", {5, 0, 0}, FaceDirection::LEFT);
    ASSERT_EQ(zombies->currentZombies.size(), 1u);
    Character* zombie = zombies->currentZombies[0].get();
    // The second pig of a battle is counted 1, as the survivor is.
    pigs->num = 2;
    pigs->delay = 0;
    pigs->GoPigs();
    rt.Step(1.f / 60.f);
    ASSERT_EQ(pigs->pigs.size(), 2u);

    // The pig at index 1 is taken, not the first, because its number is the one that meets the
    // survivor's.
    std::vector<Character*> units = {
        Cell("0_0")->GetCurrentCharacter(), Cell("1_0")->GetCurrentCharacter(),
        Cell("2_0")->GetCurrentCharacter(), zombie, pigs->pigs[1].get()};
    std::set<std::pair<HPObject::Side, std::string>> keys;
    for (Character* unit : units) {
        auto key = Key(unit);
        EXPECT_FALSE(key.second.empty()) << "every unit on the field has an ID";
        keys.insert(key);
    }
    // The set drops repeats, so two units with the same key would leave four keys for five units.
    EXPECT_EQ(keys.size(), units.size()) << "no two units share a side and an ID";
}

TEST_F(TargetKeysTest, PigNumbersStartAgainWithTheNextBattle) {
    pigs->GoPigs();
    ASSERT_EQ(pigs->pigs.size(), 1u);
    // A copy of the text, because the pig it comes from is gone from the list after Init below.
    const std::string first = pigs->pigs[0]->ID();
    // A second call in the same battle adds to the first pig instead of replacing it, so the
    // numbering has to run on.
    pigs->GoPigs();
    ASSERT_EQ(pigs->pigs.size(), 2u);
    EXPECT_NE(pigs->pigs[1]->ID(), first);
    pigs->Init();  // the battle ends
    // Init emptied the list, so one pig is there again, and it must carry the first number.
    pigs->GoPigs();
    ASSERT_EQ(pigs->pigs.size(), 1u);
    EXPECT_EQ(pigs->pigs[0]->ID(), first);
}

}  // namespace
}  // namespace vosk::test
