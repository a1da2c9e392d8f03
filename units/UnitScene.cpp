#include "units/UnitScene.h"

#include "foundation/ShownScene.h"

namespace vosk {
namespace {

// One slot for each scene that fights: the title and the loading steps have no units.
constexpr int kSlots = 4;
UnitScene* installedScenes[kSlots] = {};

int Slot(SceneId scene) {
    const int i = static_cast<int>(scene);
    return i >= 0 && i < kSlots ? i : -1;
}

}  // namespace

UnitScene* UnitScene::For(SceneId scene) {
    const int i = Slot(scene);
    return i < 0 ? nullptr : installedScenes[i];
}

UnitScene* UnitScene::Serving() {
    if (UnitScene* provider = For(ShownScene::Get())) return provider;
    // Between scenes (or in a scene without a manager) the one manager still there serves.
    for (SceneId fallback : {SceneId::TOWN, SceneId::EXPLORE, SceneId::ARENA})
        if (UnitScene* provider = For(fallback)) return provider;
    return nullptr;
}

void UnitScene::Install(SceneId scene, UnitScene* provider) {
    if (const int i = Slot(scene); i >= 0) installedScenes[i] = provider;
}

void UnitScene::Uninstall(SceneId scene, const UnitScene* provider) {
    if (const int i = Slot(scene); i >= 0 && installedScenes[i] == provider)
        installedScenes[i] = nullptr;
}

}  // namespace vosk
