#include "modes/ExploreManager.h"

#include "foundation/Util.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"

namespace vosk {

void ExploreManager::UpdateCurrentCharacters() {}

FieldItem* ExploreManager::GetItem(const std::string& path) {
    engine::Transform* parent = battleTransform ? &battleTransform->transform() : nullptr;
    FieldItem* item = itemPooler.Get(path, parent);
    if (!item) Util::Log("GetItem Exception " + path + "//e : no pickup template");
    return item;
}

ENGINE_COMPONENT(ExploreManager, "ExploreManager", ENGINE_FIELD(ExploreManager, battleTransform),
                 ENGINE_FIELD(ExploreManager, showDistance));

}  // namespace vosk
