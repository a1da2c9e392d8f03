#include "modes/ExploreManager.h"

#include "battle/Missile.h"
#include "foundation/DevLog.h"
#include "modes/ExploreUnits.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"

namespace vosk {

void ExploreManager::Awake() {
    Singleton<ExploreManager>::Awake();
    // Only the registered manager serves; a stray copy in the scene does not.
    if (!HasInstance() || Instance() != this) return;
    units_ = std::make_unique<ExploreUnits>(*this);
    UnitScene::Install(SceneId::EXPLORE, units_.get());
}

void ExploreManager::OnDestroy() {
    if (units_) UnitScene::Uninstall(SceneId::EXPLORE, units_.get());
    Singleton<ExploreManager>::OnDestroy();
}

void ExploreManager::UpdateCurrentCharacters() {}

FieldItem* ExploreManager::GetItem(const std::string& path) {
    engine::Transform* parent = battleTransform ? &battleTransform->transform() : nullptr;
    FieldItem* item = itemPooler.Get(path, parent);
    if (!item) DevLog::Log("GetItem Exception " + path + "//e : no pickup template");
    return item;
}

// STAND-IN until the explore run is built.
Missile* ExploreManager::GetMissile(const std::string&) {
    return nullptr;
}
void ExploreManager::PutMissile(Missile* missile) {
    if (missile) missile->gameObject()->SetActive(false);
}
void ExploreManager::ShakeCam(engine::Vector3, float) {}
bool ExploreManager::AutoHeal() {
    return false;
}
std::vector<Character*> ExploreManager::GetCharacters() {
    return {};
}
void ExploreManager::HealCharacter(Character*) {}

ENGINE_COMPONENT(ExploreManager, "ExploreManager", ENGINE_FIELD(ExploreManager, battleTransform),
                 ENGINE_FIELD(ExploreManager, showDistance));

}  // namespace vosk
