#include "modes/ArenaManager.h"

#include "modes/ArenaUnits.h"
#include "platform/core/ComponentType.h"

namespace vosk {

void ArenaManager::Awake() {
    Singleton<ArenaManager>::Awake();
    // Only the registered manager serves; a stray copy in the scene does not.
    if (!HasInstance() || Instance() != this) return;
    units_ = std::make_unique<ArenaUnits>(*this);
    UnitScene::Install(SceneId::ARENA, units_.get());
}

void ArenaManager::OnDestroy() {
    if (units_) UnitScene::Uninstall(SceneId::ARENA, units_.get());
    Singleton<ArenaManager>::OnDestroy();
}

ENGINE_COMPONENT(ArenaManager, "ArenaManager");

}  // namespace vosk
