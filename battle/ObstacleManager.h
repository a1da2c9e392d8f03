/// The town scene's mechanic store: the model table and the level chains that research climbs
/// (models sharing a `path`), a lookup of the player's owned mechanics (the very entries of the
/// player record), the research questions of the factory and the deploy panel, the pool of
/// mechanic bodies the deploy grid places, the mechanics destroyed in the last battle, the
/// frames lists show for a mechanic, and the confirmed sale.
///
/// It owns no saved data: the game manager changes the player record, and every removal there
/// moves the record's entries, so the lookup is taken again from the record after each one.
#pragma once
#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "battle/Obstacle.h"
#include "foundation/ObjectPooler.h"
#include "foundation/Singleton.h"
#include "platform/render/Sprite.h"
#include "units/Character.h"

namespace vosk {

class ObstacleManager : public Singleton<ObstacleManager> {
public:
    /// The frames of a mechanic's animation under its chain's path (scene setting).
    struct SpriteData {
        std::string path;
        std::vector<engine::SpritePtr> sprites;
    };

    // Settings.
    std::vector<SpriteData> spriteDatas;
    /// The share of a model's wood and iron that buying it straight onto a cell costs.
    float obstacleResourceCost = 0;

    /// Model by id.
    std::unordered_map<int, Obstacle::ModelData> obstacleModelDatas;
    /// The level chains: models by `path` in table order, the chains in the order of their
    /// first models.
    std::vector<std::pair<std::string, std::vector<Obstacle::ModelData>>> obstacleUnlockModelDatas;
    /// Owned mechanic by id: pointers to the player record's entries.
    std::map<int, Obstacle::CurrentData*> obstacleCurrentDatas;
    ObjectPooler<Character> obstaclePooler{"Prefabs/Battle/Object/"};
    /// Ids of the owned mechanics destroyed in the last battle, each once, in order.
    std::vector<int> destroyed;

    // --- Loading and lookups ------------------------------------------------------------------
    /// Replaces the model table and the chains (a chain per path, in the order first met).
    virtual void SetModelData(const std::vector<Obstacle::ModelData>& datas);
    const Obstacle::ModelData* GetModelData(int id) const;
    /// Every model row in table order.
    std::vector<Obstacle::ModelData> GetModelDatas() const { return models_; }
    std::vector<Obstacle::ModelData> GetCurrentDatas() const { return models_; }
    /// Takes the owned list; mechanics saved destroyed (0 hit points) are removed for good,
    /// without coins and without being reported as sales.
    virtual void SetCurrentData(std::deque<Obstacle::CurrentData>& datas);
    Obstacle::CurrentData* GetCurrentData(int id) const;
    /// The frames of the first sprite entry of that path; nullptr when none.
    const std::vector<engine::SpritePtr>* GetAnimationSprites(const std::string& path) const;
    const std::vector<engine::SpritePtr>* GetAnimationSprites(int modelId) const;
    /// The chain of a path in table order; nullptr when no model has it.
    const std::vector<Obstacle::ModelData>* GetChain(const std::string& path) const;

    // --- Deck and battle ----------------------------------------------------------------------
    /// Owned mechanics that can go on a cell: on no cell (a stale cell is forgotten) and not
    /// destroyed; highest model level first.
    std::vector<Obstacle::CurrentData*> GetDeployAvailableDatas();
    /// A body of the chain's template under the battlefield, from the pool.
    Character* GetObstacle(const std::string& path);
    void PutObstacle(Character* obstacle);
    /// The mechanic leaves its cell; a body no longer alive takes its mechanic with it.
    virtual void RemoveDeploy(Character* obstacle);
    /// A placed mechanic's hit points after a battle; one with none left is listed destroyed.
    virtual void UpdateData(const Character::Data& data);
    /// The mechanics destroyed in the last battle are removed for good (no coins).
    virtual void ClearDestroyed();
    /// The destroyed mechanics are kept (a repair kit was spent).
    virtual void Repair();
    /// Asks with the price and sells on "yes".
    virtual void SellMechanicItem(const Obstacle::CurrentData& data);

    // --- Research -----------------------------------------------------------------------------
    /// Per chain the researched model, else its first.
    std::vector<const Obstacle::ModelData*> GetFactoryList() const;
    /// What the next production of the chain researches: the model itself while it is not
    /// researched, else the next level up; nullptr at the top or for an unknown path.
    const Obstacle::ModelData* GetNextResearchData(const Obstacle::ModelData& data) const;
    bool IsCompleteResearch(const Obstacle::ModelData& data) const;
    bool IsResearchable(const Obstacle::ModelData& data) const { return IsCompleteResearch(data); }
    /// The researched model of every chain of that type.
    std::vector<const Obstacle::ModelData*> GetResearchedDatas(Obstacle::Type type) const;
    std::vector<const Obstacle::ModelData*> GetResearchAvailabeDatas(int factoryLevel) const;
    std::vector<const Obstacle::ModelData*> GetProduceAvailableList(int factoryLevel) const;

private:
    /// The research level of a chain, when it has one.
    const int* ResearchLevel(const std::string& path) const;
    /// The lookup from the game manager's owned list, which may have moved.
    void Relink();
    /// Sells the owned mechanics of these ids for no coins (each reported as a sale).
    void RemoveForGood(const std::vector<int>& ids);

    std::vector<Obstacle::ModelData> models_;
    /// The owned list last given (the player record's).
    std::deque<Obstacle::CurrentData>* owned_ = nullptr;
    std::unordered_map<std::string, size_t> chainIndex_;
};

}  // namespace vosk
