/// The bread farm of a battle scene: keeps a bread count and, while a battle runs, drops bread
/// pickups at random points of its range (the first after `autoProductBreadInitTime`, then one
/// every `autoProductBreadDelayMin` to `autoProductBreadDelayMax` seconds, counted in physics
/// steps). Nothing in the game calls it; the scene's bindings do. Main thread only.
#pragma once
#include <string>
#include <vector>

#include "foundation/FaceDirection.h"
#include "foundation/ObjectPooler.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class Text;
}

namespace vosk {

class Farmer;
struct DeployData;

class FarmManager : public engine::Component {
public:
    struct FarmerPosition {
        engine::Vector3 position;
        FaceDirection direction = FaceDirection::NONE;
    };

    // --- Settings -------------------------------------------------------------------------------
    std::vector<FarmerPosition> positions;
    engine::Ref<engine::Text> breadLabel;
    /// Ids of the units that count as farmers.
    std::vector<int> farmerIds;
    float autoProductBreadInitTime = 2;
    float autoProductBreadDelayMin = 5, autoProductBreadDelayMax = 10;
    /// The bread pickup's template in the battle's pickup pool.
    std::string breadPath;
    engine::Rect autoBreadSpawnRange;

    // --- State ----------------------------------------------------------------------------------
    std::vector<engine::Ref<Farmer>> currentFarmers;
    ObjectPooler<Farmer> farmerPooler{"Prefabs/Battle/Character/"};

    int currentBread() const { return currentBread_; }
    void setCurrentBread(int bread) { currentBread_ = bread; }

    /// A new count shown as a plain number, the farmers sent home, and the drops started.
    void Init(int initBread);
    void ChargeBread(int bread);
    /// False, and nothing changes, without enough bread; otherwise spends it and the label
    /// reads ": " and the new count.
    bool UseBread(int bread);
    bool IsFarmer(int id) const;
    /// Places no farmer; answers true.
    bool CreateFarmer(const DeployData& data);

private:
    engine::Routine AutoProductBread();
    void ShowCount(const std::string& text);

    int currentBread_ = 0;
    engine::Coroutine breadRoutine_;
};

}  // namespace vosk

namespace engine {
/// {"position": [x, y, z], "direction": FaceDirection number}
template <>
struct FieldTraits<vosk::FarmManager::FarmerPosition> {
    static void Read(vosk::FarmManager::FarmerPosition& v, const nlohmann::json& j,
                     ReadContext& ctx) {
        if (!j.is_object()) throw std::runtime_error("expected a farmer position object");
        if (j.contains("position")) FieldTraits<Vector3>::Read(v.position, j["position"], ctx);
        if (j.contains("direction"))
            FieldTraits<vosk::FaceDirection>::Read(v.direction, j["direction"], ctx);
    }
    static void Copy(vosk::FarmManager::FarmerPosition& dst,
                     const vosk::FarmManager::FarmerPosition& src, CopyContext&) {
        dst = src;
    }
};
}  // namespace engine
