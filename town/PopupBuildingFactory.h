/// The factory popup (template named after the factory's building object): one entry per
/// mechanic chain (unlocked first, then the unresearched, then by id; locked ones by their
/// unlock level), the selected entry's stats, state and job costs, the research or level-up
/// job with every refusal explained, the owned mechanics for selling, and the way to the
/// factory's upgrade. The rules are the game manager's and the mechanic store's. Main thread
/// only.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "battle/Obstacle.h"
#include "foundation/ListItem.h"
#include "platform/core/Object.h"
#include "town/Building.h"
#include "ui/Popup.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace vosk {

class DeployObstacleList;
class MechanicObjectList;
class ResourceListItem;
class UI2DSpriteAnimation;

/// A chain entry of the factory popup: animation, level, name, and the lock with its factory
/// level while the factory is below it.
class MechanicObjectListItem : public ListItem<Obstacle::ModelData> {
public:
    void Awake() override;
    void SetData(const Obstacle::ModelData& d) override;
    /// With the developer switch ALL_MECHANIC_CHARGE on, a tap grants one mechanic instead.
    void ClickItem() override;

    engine::Ref<UI2DSpriteAnimation> ani;
    engine::Ref<engine::GameObject> lockObj;
    engine::Ref<engine::Text> unlockLevelText, levelText, nameText;
};

class PopupBuildingFactory : public Popup {
public:
    void Awake() override;
    void SetData(const Building::Data& data);
    void UpdateData();
    void SelectObstacle(const Obstacle::ModelData& data);
    void UpdatePopup() override;

    bool CheckUpgradeAvailable();
    bool CheckProduceAvailable();
    void ClickProduce();
    void ClickUpgrade();
    void SellMechanic(Obstacle::CurrentData* data);

    /// The chain entries in the order the list shows them for factory level `level`.
    static void Sort(std::vector<Obstacle::ModelData>& entries, int level);
    /// The shortfall lines of job row `job`, in the notice's order; empty when nothing lacks.
    static std::vector<std::string> Shortfalls(const Obstacle::ModelData& job);

    // --- Settings -------------------------------------------------------------------------------
    engine::Ref<engine::Text> titleText, descText, currentSelectAtk, currentSelectHp,
        currentSelectStorage, currentSelectState, buttonText, produceTimeText,
        currentHasObjstacleText;
    engine::Ref<MechanicObjectList> mechanicList;
    engine::Ref<MechanicObjectListItem> currentSelectItem;
    engine::Ref<engine::GameObject> disableProducingObj, obstacleResourceObj, upgradeDisable;
    engine::Ref<ResourceListItem> woodResourceItem, ironResourceItem, foodResourceItem,
        workerResourceItem;
    engine::Ref<DeployObstacleList> mechanicSellList;
    engine::Ref<engine::Button> produceButton, upgradeButton, closeButton;

    // --- State ----------------------------------------------------------------------------------
    std::vector<Obstacle::ModelData> entries;
    std::optional<Obstacle::ModelData> currentObstacleData;

private:
    int FactoryLevel() const;
    void ShowCosts(const Obstacle::ModelData* row);
    void SetJobAvailable(bool available);
};

}  // namespace vosk
