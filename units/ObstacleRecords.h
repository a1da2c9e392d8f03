/// The records of mechanics (barricades and turrets) that units carry: the design row of a
/// model and one owned mechanic. The mechanic's body component (Obstacle) names them as its own.
#pragma once
#include <string>

#include "foundation/JsonRecord.h"

namespace vosk {

struct ObstacleRecords {
    enum class Type { NONE = 0, OBSTACLE = 1, TURRET = 2 };

    /// One row of "obstacleDatas"; rows sharing `path` are the levels of one chain.
    struct ModelData {
        int id = 0;
        Type type = Type::NONE;
        std::string name;
        std::string path;
        int level = 0;
        int unlockLevel = 0;
        int produceTime = 0;
        int productCharacter = 0;
        int resourceWood = 0;
        int resourceIron = 0;
        int resourceFood = 0;
        int hp = 0;
        float attackRange = 0;
        int damage = 0;
        float attackCool = 0;
        int cri = 0;
        int cost = 0;
        float knockbackForce = 0;
        float knockbackDuration = 0;
        std::string weaponType;
        std::string desc;
        int storage_amount = 0;
    };

    /// One owned mechanic, an element of PlayerData::obstacleDatas.
    struct CurrentData {
        int id = 0;
        int modelId = 0;
        int currentHp = 0;  // 0: destroyed
        int maxHp = 0;
        std::string deploy;

        CurrentData() = default;
        explicit CurrentData(const ModelData& m)
            : id(m.id), modelId(m.id), currentHp(m.hp), maxHp(m.hp) {}
    };

    /// A model paired with an owned mechanic; `id` is the model's.
    struct Data {
        int id = 0;
        ModelData modelData;
        CurrentData currentData;
        Data() = default;
        Data(ModelData model, CurrentData current)
            : id(model.id), modelData(std::move(model)), currentData(std::move(current)) {}
    };
};

template <>
struct EnumMembers<ObstacleRecords::Type> {
    using T = ObstacleRecords::Type;
    static constexpr T values[] = {T::NONE, T::OBSTACLE, T::TURRET};
};

VOSK_JSON_RECORD(ObstacleRecords::ModelData, id, type, name, path, level, unlockLevel, produceTime,
                 productCharacter, resourceWood, resourceIron, resourceFood, hp, attackRange,
                 damage, attackCool, cri, cost, knockbackForce, knockbackDuration, weaponType, desc,
                 storage_amount)
VOSK_JSON_RECORD(ObstacleRecords::CurrentData, id, modelId, currentHp, maxHp, deploy)

}  // namespace vosk
