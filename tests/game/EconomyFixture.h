// A small town for the economy tests: seven buildings with short level tables, warehouse caps
// per level, a new-game record, an injected game clock and a popup service that records. The
// town is run either by the game manager's own parts (EconomyTest: what the building manager
// reaches through the game manager) or by parts made for the test (EconomyPartsTest: the
// wallet and construction rules without a game manager).
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/DateTime.h"
#include "foundation/DevLog.h"
#include "foundation/GameClock.h"
#include "foundation/NetworkTime.h"
#include "foundation/TestDataDir.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/GameParts.h"
#include "game/PlayerData.h"
#include "game/PrefsKey.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/device/Prefs.h"
#include "platform/render/Material.h"
#include "town/BuildingManager.h"
#include "ui/PopupManager.h"

namespace vosk::test {

/// Records what would be shown instead of opening popups.
class RecordingPopups : public PopupManager {
public:
    Popup* Open(const std::string& name) override {
        opened.push_back(name);
        return nullptr;
    }
    void Message(const std::string& msg, bool, PopupMessage::MessageCallback callback) override {
        messages.push_back(msg);
        lastCallback = std::move(callback);
    }
    /// The last box's answer, for a test that closes it.
    PopupMessage::MessageCallback lastCallback;
    int Notices() const {
        return static_cast<int>(std::count(opened.begin(), opened.end(), "dialogue_bottom"));
    }
    std::vector<std::string> opened, messages;
};

/// Warehouse caps: level L stores 1000 + 100 L of food, wood and iron.
inline int WarehouseCap(int level) {
    return 1000 + 100 * level;
}

inline std::shared_ptr<GameData> MakeTownData() {
    auto d = std::make_shared<GameData>();
    for (int id = 1; id <= 7; ++id) {
        Building::ModelData m;
        m.id = id;
        m.type = static_cast<Building::Type>(id);
        if (id == 2) m.productType = Resource::Type::FOOD;
        if (id == 3) m.productType = Resource::Type::IRON;
        if (id == 4) m.productType = Resource::Type::WOOD;
        d->buildingDatas.push_back(m);
    }
    auto rows = [](int top, int productTime, int productAmount) {
        std::vector<Building::LevelData> list;
        for (int level = 1; level <= top; ++level) {
            Building::LevelData l;
            l.level = level;
            l.resourceWood = 10 * level;
            l.resourceIron = 5 * level;
            l.resourceFood = level >= 2 ? 4 * level : 0;
            l.resourcePlasma = level >= 3 ? 1 : 0;
            l.buildCharacter = 1;
            l.buildTime = 300 * level;
            l.productTime = productTime;
            l.productAmount = productAmount * level;
            l.productCharacter = level;
            list.push_back(l);
        }
        return list;
    };
    d->levelDataHQ = rows(17, 0, 0);
    d->levelDataFARM = rows(5, 60, 6);
    d->levelDataMINE = rows(5, 60, 4);
    d->levelDataSAWMILL = rows(5, 120, 10);
    d->levelDataHOSPITAL = rows(5, 10, 5);
    d->levelDataFACTORY = rows(5, 0, 0);
    for (int level = 0; level <= 16; ++level) {
        Building::StorageLevelData s;
        s.level = level;
        s.resourceWood = 10 * level;
        s.resourceIron = 5 * level;
        s.buildTime = 300 * level;
        s.buildCharacter = 1;
        s.storage_food = s.storage_wood = s.storage_iron = WarehouseCap(level);
        s.storage_mechanic = 4 + level;
        d->levelDataWAREHOUSE.push_back(s);
    }
    return d;
}

/// The town's set-up around a record keeper: the design tables and a new-game record adopted,
/// the warehouse entries configured and the registry fed.
class TownTest : public TestDataDir {
protected:
    /// The keeper of the town's record; made, when it needs the store, by MakeKeeper.
    virtual RecordKeeper& keeper() = 0;
    virtual void MakeKeeper() {}

    void SetUp() override {
        TestDataDir::SetUp();
        popups = engine::GameObject::Create("PopupManager")->AddComponent<RecordingPopups>();
        MakeKeeper();
        TimeZone::SetOffsetForTests([](int64_t) { return 0; });
        GameClock::SetNetworkClock([this] { return now; });
        keeper().AdoptDesignData(MakeTownData());
        keeper().Adopt(std::make_shared<PlayerData>());
        bm = BuildingManager::Instance();
        for (int level = 0; level <= 16; ++level)
            bm->warehouseDatas.push_back({level, 500 + level, 4 + level, {}});
        bm->SetWarehouseData(keeper().gameData()->levelDataWAREHOUSE);
        Feed();
    }
    void TearDown() override {
        // A game manager made here also pointed the helpers at itself and tinted the shared
        // materials.
        GameClock::SetNetworkClock({});
        DevLog::SetLogSink({});
        NetworkTime::SetNetworkTimeHooks({});
        engine::Material::UnloadAll();
        TimeZone::SetOffsetForTests({});
        TestDataDir::TearDown();
    }
    /// Rebuilds the registry from the record, as a town entry does.
    void Feed() { bm->SetData(*keeper().gameData(), *keeper().playerData()); }
    /// Whether the record was saved: saves asked for are written first.
    bool Saved() {
        keeper().FlushSaves(false);
        return engine::Prefs::HasKey(PrefsKey::PLAYERDATA);
    }
    PlayerData& player() { return *keeper().playerData(); }
    GameData& design() { return *keeper().gameData(); }
    Building::Data& View(Building::Type t) { return *bm->GetData(t); }
    /// Saves a building entry at `level` in `state` and feeds the registry again.
    void SetBuilding(Building::Type t, int level,
                     Building::State state = Building::State::COMPLETE) {
        auto& c = player().buildingDatas[static_cast<int>(t)];
        c.id = static_cast<int>(t);
        c.level = level;
        c.state = state;
        Feed();
    }
    void Advance(int64_t seconds) { now = now.AddSeconds(seconds); }
    /// A hired survivor standing on deck cell `cell`.
    Character::Data Survivor(int id, const std::string& cell) {
        auto& c = player().characterDatas[id];
        c.id = id;
        c.level = 1;
        c.deploy = cell;
        DeployData d(cell);
        d.type = DeployType::CHARACTER;
        d.deployId = id;
        player().currentDeck[cell] = d;
        Character::Data view;
        view.id = id;
        view.currentData = &c;
        return view;
    }

    engine::Runtime rt;
    RecordingPopups* popups = nullptr;
    BuildingManager* bm = nullptr;
    DateTime now = DateTime::FromCivil(2026, 3, 1, 12, 0, 0);
};

/// The town run by the game manager, as the building manager and the heads-up display reach it.
class EconomyTest : public TownTest {
protected:
    RecordKeeper& keeper() override { return gm->records(); }
    void MakeKeeper() override { gm = GameManager::Instance(); }
    int Stock(Resource::Type t) { return gm->GetResource(t); }

    GameManager* gm = nullptr;
};

/// The town run by parts of its own, without a game manager. The building manager reads no
/// record then: its caps are those of the warehouse's level 0.
class EconomyPartsTest : public TownTest {
protected:
    RecordKeeper& keeper() override { return parts.records; }
    int Stock(Resource::Type t) { return parts.wallet.GetResource(t); }

    GameParts parts{PartsHost::Make()};
    Wallet& wallet = parts.wallet;
    Construction& construction = parts.construction;
};

}  // namespace vosk::test
