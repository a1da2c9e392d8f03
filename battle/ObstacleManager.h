/// The mechanic store: models, owned mechanics and research.
/// STAND-IN: keeps nothing (until the mechanic store rules are built).
#pragma once
#include <deque>
#include <vector>

#include "battle/Obstacle.h"
#include "foundation/Singleton.h"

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

private:
    std::vector<Obstacle::ModelData> models_;
};

}  // namespace vosk
