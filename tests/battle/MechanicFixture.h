// The town's economy with a mechanic table of two short chains (a wooden wall of three levels,
// a gun turret of two), the mechanic store fed as a town entry feeds it, and analytics that
// count the mechanic sales they are told of.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/ObstacleManager.h"
#include "game/EconomyFixture.h"
#include "services/FBANManager.h"

namespace vosk::test {

struct CountingAnalytics : FBANManager {
    void SellMechanic(int modelId, float hp) override { sales.push_back({modelId, hp}); }
    struct Sale {
        int modelId;
        float hp;
    };
    std::vector<Sale> sales;
};

class MechanicTest : public EconomyTest {
protected:
    void SetUp() override {
        analytics = engine::GameObject::Create("FBANManager")->AddComponent<CountingAnalytics>();
        EconomyTest::SetUp();
        auto row = [](int id, Obstacle::Type type, const std::string& path, int level, int hp,
                      int iron, int produceTime) {
            Obstacle::ModelData m;
            m.id = id;
            m.type = type;
            m.name = "mechanic_name_" + path;
            m.path = path;
            m.level = level;
            m.unlockLevel = level * 2 - 1;
            m.hp = hp;
            m.resourceIron = iron;
            m.produceTime = produceTime;
            m.storage_amount = level;
            return m;
        };
        using T = Obstacle::Type;
        design().obstacleDatas = {row(1, T::OBSTACLE, "wall", 1, 300, 100, 300),
                                  row(2, T::OBSTACLE, "wall", 2, 450, 200, 600),
                                  row(10, T::TURRET, "gun", 1, 200, 150, 300),
                                  row(3, T::OBSTACLE, "wall", 3, 600, 300, 900),
                                  row(11, T::TURRET, "gun", 2, 300, 250, 600)};
        store = ObstacleManager::Instance();
        player().obstacleDatas.clear();
        player().hasResources[Resource::Type::MECHANIC] = 0;
        store->SetModelData(design().obstacleDatas);
        store->SetCurrentData(player().obstacleDatas);
    }

    /// An owned mechanic of `modelId` added straight to the record (as a saved game holds it).
    Obstacle::CurrentData& Own(int id, int modelId, int hp, const std::string& cell = "") {
        Obstacle::CurrentData c;
        c.id = id;
        c.modelId = modelId;
        c.currentHp = hp;
        c.maxHp = store->GetModelData(modelId)->hp;
        c.deploy = cell;
        player().obstacleDatas.push_back(c);
        if (!cell.empty()) {
            DeployData d(cell);
            d.type = DeployType::MECHANIC;
            d.deployId = id;
            player().currentDeck[cell] = d;
        }
        return player().obstacleDatas.back();
    }
    /// Loads the owned list into the store, as a town entry does.
    void Load() { store->SetCurrentData(player().obstacleDatas); }
    std::vector<int> OwnedIds() const {
        std::vector<int> ids;
        for (const auto& o : const_cast<MechanicTest*>(this)->player().obstacleDatas)
            ids.push_back(o.id);
        return ids;
    }
    const Obstacle::ModelData& Model(int id) { return *store->GetModelData(id); }

    CountingAnalytics* analytics = nullptr;
    ObstacleManager* store = nullptr;
};

}  // namespace vosk::test
