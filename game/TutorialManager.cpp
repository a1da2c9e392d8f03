#include "game/TutorialManager.h"

#include "game/PlayerData.h"
#include "platform/core/ComponentType.h"

namespace engine {

// Start records as scene values: {"id", "level"} and {"type", "num"}.
template <class T>
requires std::is_same_v<T, vosk::Building::CurrentData> || std::is_same_v<T, vosk::Resource::Data>
struct FieldTraits<T> {
    static void Read(T& v, const nlohmann::json& j, ReadContext& ctx) {
        try {
            vosk::FromJson(j, v);
        } catch (const std::exception& e) {
            if (ctx.errors) ctx.errors->push_back(std::string("start record: ") + e.what());
        }
    }
    static void Copy(T& dst, const T& src, CopyContext&) { dst = src; }
};

}  // namespace engine

namespace vosk {

void TutorialManager::StartTutorial(int) {
    isTutorial = true;
}

void TutorialManager::Next() {}

void TutorialManager::NextComplete() {}

void TutorialManager::StartWaitTime(long) {}

void TutorialManager::SetUpWithoutTutorial(PlayerData& p) {
    if (p.tutorial || (startBuildings.empty() && startResources.empty())) return;
    for (const auto& start : startBuildings) {
        Building::CurrentData& b = p.buildingDatas[start.id];
        b = Building::CurrentData();
        b.id = start.id;
        b.level = start.level;
        b.state = Building::State::COMPLETE;
    }
    for (const auto& stock : startResources) p.hasResources[stock.type] = stock.num;
    p.tutorial = true;
}

ENGINE_COMPONENT(TutorialManager, "TutorialManager", ENGINE_FIELD(TutorialManager, startBuildings),
                 ENGINE_FIELD(TutorialManager, startResources));

}  // namespace vosk
