// The town of the economy tests (the game manager, seven buildings with short level tables, the
// warehouse caps, a new-game record and a game clock the test moves) with the scene pieces the
// town's objects need: a town manager that knows one building object per kind, the heads-up
// display's marker pool over the real marker templates, and, for the tests that tap through
// popups, the real popup manager in place of the recording one.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "game/EconomyFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "town/BuildingObject.h"
#include "town/TownManager.h"
#include "ui/GameUIManager.h"

namespace vosk::test {

class TownSceneTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        engine::Input::Reset();
        engine::Screen::SetSize(640, 1136);
        gm->UpdateScreenSize();
        camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        camera->gameObject()->SetTag("MainCamera");
        camera->transform().SetPosition({0, 0, -10});
        hud = engine::GameObject::Create("HUD")->AddComponent<GameUIManager>();
        gm->gameUIManager = hud;
        town = engine::GameObject::Create("TownRoot")->AddComponent<TownManager>();
        town->buildingObjects.resize(8);
        for (int id = 1; id <= 7; ++id) {
            auto* go = engine::GameObject::Create("building_" + std::to_string(id));
            go->transform().SetParent(&town->transform());
            go->transform().SetPosition({static_cast<float>(id - 4), 0, 0});
            auto* b = go->AddComponent<BuildingObject>();
            b->type = static_cast<Building::Type>(id);
            b->characterPositionWork = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}};
            b->characterPositionBuild = b->characterPositionWork;
            town->buildingObjects[static_cast<size_t>(id)] = b;
        }
        town->workerWaitPositions = {{0, 5, 0}, {1, 5, 0}, {2, 5, 0}, {3, 5, 0}, {4, 5, 0}};
        // The first frame starts the game manager, which loads the game's own tables: the
        // town's small ones go back in after it.
        rt.Step(1.f / 60.f);
        keeper().AdoptDesignData(MakeTownData());
        bm->SetWarehouseData(design().levelDataWAREHOUSE);
        Feed();
    }
    void TearDown() override {
        engine::Input::Reset();
        EconomyTest::TearDown();
    }

    /// Replaces the recording popups by the popup manager of the real template.
    PopupManager* RealPopups() {
        engine::DestroyImmediate(popups->gameObject());
        popups = nullptr;
        const engine::GameObject* tpl = engine::Resources::LoadTemplate("Prefabs/UI/PopupManager");
        EXPECT_NE(tpl, nullptr);
        return engine::Instantiate(tpl)->GetComponent<PopupManager>();
    }
    BuildingObject& Object(Building::Type t) { return *town->GetBuildingObject(t); }
    /// The game clock and the frames move on by `seconds` together.
    void Pass(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            Advance(1);
            rt.Run(1.f, 0.25f);
        }
    }
    /// The worker figures, made from the town's templates.
    void MakeWorkers() { town->UpdateCharacters(); }

    engine::Camera* camera = nullptr;
    GameUIManager* hud = nullptr;
    TownManager* town = nullptr;
};

}  // namespace vosk::test
