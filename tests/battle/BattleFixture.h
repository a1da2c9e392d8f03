// A battle in a stepped runtime: a game manager with design tables made by the test and a
// new-game record, a battle manager that records its wins, and the zombie spawner under a
// battlefield object. Real templates come from resources/ (the battle's zombies, effects and
// pickups).
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleManager.h"
#include "battle/ZombieManager.h"
#include "foundation/RandomPick.h"
#include "foundation/TestDataDir.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/motion/Tweens.h"

namespace vosk::test {

struct RecordingBattle : BattleManager {
    void ClearWave() override {
        ++wins;
        BattleManager::ClearWave();
    }
    int wins = 0;
};

class BattleTest : public TestDataDir {
protected:
    static constexpr float kDt = 1.f / 64;  // exact in binary

    void SetUp() override {
        TestDataDir::SetUp();
        listener_ = engine::Debug::AddLogListener(
            [this](const std::string& m, const std::string&, engine::LogType t) {
                if (t == engine::LogType::Error || t == engine::LogType::Exception)
                    errors.push_back(m);
            });
        rt.activeScene().buildIndex = 1;  // the town, where the battle is fought
        RandomPick::SetRandomSeed(7);
        gm = GameManager::Instance();
        rt.Step(kDt);  // its start loads the game's tables; the test's replace them below
        auto* bgo = engine::GameObject::Create("BattleManager");
        bm = bgo->AddComponent<RecordingBattle>();
        field = engine::GameObject::Create("Battlefield");
        bm->battleTransform = field;
        auto* zgo = engine::GameObject::Create("ZombieManager", &field->transform());
        zm = zgo->AddComponent<ZombieManager>();
        bm->zombieManager = zm;
        zm->spawnRect = {4, -1, 2, 2};
        zm->landSpawnRange = {3, -3, 1, 1};
        errors.clear();  // what the town's parts say without a town
    }
    void TearDown() override {
        engine::Debug::RemoveLogListener(listener_);
        RandomPick::SetRandomSeed(static_cast<uint32_t>(::time(nullptr)));
        TestDataDir::TearDown();
    }

    /// A zombie model row.
    static Character::ModelData Model(int id, const std::string& path, int hp) {
        Character::ModelData m;
        m.id = id;
        m.path = path;
        m.hp = hp;
        m.damage = 5;
        m.speed = 1;
        m.attackRange = 0.8f;
        m.attackCool = 1;
        return m;
    }
    /// Makes `rows` and `models` the design data and starts a new record at `wave`.
    void Design(std::vector<ZombieWaveData> rows, std::vector<Character::ModelData> models,
                int wave) {
        auto d = std::make_shared<GameData>();
        d->zombieWaveData = std::move(rows);
        d->zombieDatas = std::move(models);
        gm->records().AdoptDesignData(d);
        auto p = std::make_shared<PlayerData>();
        gm->records().Adopt(p);
        gm->GetPlayerData()->currentWaves = wave;
        errors.clear();  // what the town's parts say of tables without buildings
    }
    /// The row of the schedule example: waves 10 to 20 at strengths 100 to 200.
    static ZombieWaveData Row(int normal, int fat) {
        ZombieWaveData w;
        w.level = 1;
        w.startDay = 10;
        w.finishDay = 20;
        w.startHPS = 100;
        w.finishHPS = 200;
        w.zombie_normal = normal;
        w.zombie_fat = fat;
        return w;
    }
    /// Live zombies of the spawner of a template.
    int Live(const std::string& path) const {
        int n = 0;
        for (const auto& z : zm->currentZombies)
            if (z && z->GetData()->modelData.path == path) ++n;
        return n;
    }
    void Run(float seconds) { rt.Run(seconds, kDt); }

    engine::Runtime rt;
    GameManager* gm = nullptr;
    RecordingBattle* bm = nullptr;
    engine::Ref<engine::GameObject> field;
    ZombieManager* zm = nullptr;
    std::vector<std::string> errors;

private:
    int listener_ = 0;
};

}  // namespace vosk::test
