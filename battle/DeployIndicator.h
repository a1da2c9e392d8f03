/// The deploy panel: a marker over the tapped empty cell with three tabs, the survivors that can
/// stand there, the researched mechanic models that can be built straight onto it for wood and
/// iron, and the owned mechanics not on the grid. The chosen tab is kept between openings. While
/// it is open the town camera does not pan.
#pragma once
#include <string>

#include "battle/Obstacle.h"
#include "ui/Indicator.h"
#include "units/Character.h"

namespace engine {
class Text;
}

namespace vosk {

class CharacterSelectList;
class DeployObstacleList;
class MechanicObjectList;

class DeployIndicator : public Indicator {
public:
    enum class Tab { CHARACTER = 0, OBSTACLE = 1, OBSTACLE_CURRENT = 2 };

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The tab named by the tapped button's object: "character", "obstacle", anything else the
    /// owned mechanics.
    void ClickTab(engine::GameObject* go);
    void SelectCharacter(const Character::Data& data);
    void SelectObstacle(Obstacle::CurrentData* data);
    /// Builds a mechanic of the model onto the cell, after the warehouse and cost checks.
    void SelectObstacleModel(const Obstacle::ModelData& data);
    void Close() override;
    /// Starts or stops the blinking "waiting to be placed" text.
    void Bling(bool on);
    void UpdateList();

    /// Wood and iron that building `model` onto a cell costs, rounded up.
    static int WoodCost(const Obstacle::ModelData& model);
    static int IronCost(const Obstacle::ModelData& model);
    /// One "not_enough_resource" line per missing resource (wood, then iron), joined by line
    /// breaks; empty when the player holds both amounts.
    static std::string ShortfallText(int wood, int iron);

    // State.
    Tab currentTab = Tab::CHARACTER;
    bool isBling = false;

    // Settings.
    engine::Ref<engine::GameObject> characterBorderObj, obstacleBorderObj, obstacleCurrentBorderObj;
    engine::Vector2 characterBorderSize, obstacleBorderSize, obstacleCurrentBorderSize;
    engine::Ref<engine::GameObject> characterTabDisable, obstacleTabDisable,
        obstacleCurrentTabDisable;
    /// The three tab buttons (their objects are named after the tab).
    engine::Ref<engine::GameObject> characterTab, obstacleTab, obstacleCurrentTab;
    engine::Ref<CharacterSelectList> characterList;
    engine::Ref<MechanicObjectList> obstacleListTurret, obstacleListBarricade;
    engine::Ref<DeployObstacleList> obstacleCurrentList;
    engine::Ref<engine::GameObject> characterNoItemObj, obstacleNoItemObj;
    engine::Ref<engine::Text> blingText;
    float blingDuration = 0.25f;
    /// Logical units above the screen's bottom edge the panel keeps clear (the wave list beside
    /// the grid, the battle buttons): a panel below its cell that would reach into them opens
    /// above the cell instead. 0: always on the side `offset` gives.
    float keepClearBelow = 0;

protected:
    engine::Vector2 OffsetFor(engine::Vector2 logical) const override;

private:
    void BlingText(float to);
};

}  // namespace vosk
