// The town scene with the deploy grid: a design table of survivor kinds (drawn by the real unit
// templates), deck lines opening with the headquarters, and a grid whose cells come from the
// real cell template.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/DeployManager.h"
#include "game/CharacterManager.h"
#include "game/PlayerData.h"
#include "platform/core/Resources.h"
#include "town/TownFixture.h"

namespace vosk::test {

class DeployTest : public TownSceneTest {
protected:
    void SetUp() override {
        TownSceneTest::SetUp();
        static const char* kPaths[] = {"survivor_pistol", "survivor_rifle", "survivor_shotgun",
                                       "survivor_bat",    "survivor_medic", "survivor_sniper"};
        for (int i = 0; i < 6; ++i) {
            Character::ModelData m;
            m.id = 101 + i;
            m.name = "character_name_" + std::to_string(m.id);
            m.path = kPaths[i];
            m.hp = 100;
            m.cost = 0;
            design().characterDatas.push_back(m);
        }
        gm->battle().deployLineDatas = {{4, 1}, {5, 3}, {6, 6}, {7, 9}, {8, 12}};
        SetBuilding(Building::Type::HQ, 1);
        grid = engine::GameObject::Create("DeployManager")->AddComponent<DeployManager>();
        auto* list = engine::GameObject::Create("Grid");
        list->transform().SetParent(&grid->transform());
        fieldList = list->AddComponent<DeployFieldList>();
        auto* cells = engine::GameObject::Create("Cells");
        cells->transform().SetParent(&list->transform());
        fieldList->listParent = cells;
        const engine::GameObject* tpl =
            engine::Resources::LoadTemplate("Prefabs/Battle/Deploy/deploy_field");
        EXPECT_NE(tpl, nullptr);
        engine::GameObject* row = engine::Instantiate(tpl, &list->transform());
        row->SetActive(false);
        fieldList->itemObj = row;
        fieldList->isFocusing = true;
        grid->deployFieldList = fieldList;
        list->SetActive(false);
        Roster();
    }

    void Roster() { CharacterManager::Instance()->SetData(design(), player()); }
    /// A hired survivor at full health, on no cell.
    void Hire(int id) {
        auto& c = player().characterDatas[id];
        c.id = id;
        c.level = 1;
        c.currentHp = 100;
        Roster();
    }
    /// Shows the grid and lets the cells bring their units (at the frame's end).
    void Show() {
        grid->SetBattleDeployFieldItem();
        rt.Step(1.f / 60.f);
    }
    DeployFieldItem* Cell(const std::string& key) {
        auto it = grid->currentDeployFieldItems.find(key);
        return it == grid->currentDeployFieldItems.end() ? nullptr : it->second.get();
    }
    /// The survivor placed through the panel's choice on cell `key`.
    void Place(int id, const std::string& key) {
        grid->currentFieldItem = Cell(key);
        grid->ClickDeployItem(CharacterManager::Instance()->GetCharacterData(id));
        rt.Step(1.f / 60.f);
    }
    std::vector<std::string> ShownKeys() {
        std::vector<std::string> keys;
        for (auto& [key, cell] : grid->currentDeployFieldItems) keys.push_back(key);
        return keys;
    }

    DeployManager* grid = nullptr;
    DeployFieldList* fieldList = nullptr;
};

}  // namespace vosk::test
