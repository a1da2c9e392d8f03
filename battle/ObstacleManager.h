/// The mechanic store: models, owned mechanics and research.
/// STAND-IN: keeps nothing (until the mechanic store rules are built).
#pragma once
#include <deque>
#include <vector>

#include "battle/Obstacle.h"
#include "foundation/Singleton.h"
#include "platform/render/Sprite.h"
#include "units/Character.h"

namespace vosk {

class ObstacleManager : public Singleton<ObstacleManager> {
public:
    /// Takes the mechanic model table (on every town entry).
    virtual void SetModelData(const std::vector<Obstacle::ModelData>& datas);
    /// Reloads the owned mechanics by id.
    virtual void SetCurrentData(std::deque<Obstacle::CurrentData>& datas);
    /// Every mechanic destroyed in the battle is taken from the player's mechanics.
    virtual void ClearDestroyed();
    /// Keeps the destroyed mechanics owned.
    virtual void Repair();
    /// Stand-in: the model of that id from the table given to SetModelData; nullptr if none.
    virtual const Obstacle::ModelData* GetModelData(int id);

    // STAND-IN until mech lands: what the deploy grid and panel ask of the store, at the least.
    /// The owned mechanic with that id (the player's list); nullptr if none.
    virtual Obstacle::CurrentData* GetCurrentData(int id);
    /// A pooled body of the model path; none yet (no mechanic bodies).
    virtual Character* GetObstacle(const std::string& path);
    /// The body back into the pool: hidden.
    virtual void PutObstacle(Character* unit);
    /// The placed mechanic leaves the grid: its saved cell is cleared, the body put away.
    virtual void RemoveDeploy(Character* unit);
    /// The owned mechanic keeps the unit's health.
    virtual void UpdateData(const Character::Data& data);
    /// The researched models of a kind; none yet (no research).
    virtual std::vector<Obstacle::ModelData> GetResearchedDatas(Obstacle::Type type);
    /// Owned mechanics standing on no cell of the grid, not destroyed.
    virtual std::vector<Obstacle::CurrentData*> GetDeployAvailableDatas();
    /// The list animation of a chain; none yet.
    virtual std::vector<engine::SpritePtr> GetAnimationSprites(const std::string& path);
    /// Share of a model's wood and iron that building it straight onto a cell costs.
    float obstacleResourceCost = 1;

private:
    std::vector<Obstacle::ModelData> models_;
};

}  // namespace vosk
