// The screen colour filter and the explore darkness as the foundation's presentation components
// read them (greyscale texts, shadow copies): the game manager's filter, and whether an explore
// manager runs.
#include <optional>

#include "foundation/ScreenTint.h"
#include "foundation/SpriteRendererShadow.h"
#include "game/GameManager.h"
#include "game/ScreenFilter.h"
#include "modes/ExploreManager.h"
#include "platform/render/Material.h"

namespace vosk {
namespace {

const bool kScreenTintSources = [] {
    ScreenTint::SetSource([]() -> std::optional<ScreenTint::Filter> {
        if (!GameManager::HasInstance()) return std::nullopt;
        const ScreenFilter& f = GameManager::Instance()->screenFilter();
        return ScreenTint::Filter{f.screenColor(), f.defaultColor, f.defaultGrayscale,
                                  f.CurrentScreenColor()};
    });
    ScreenTint::SetMaterialSource([]() -> engine::MaterialPtr {
        if (!GameManager::HasInstance()) return nullptr;
        return engine::Material::Load(GameManager::Instance()->screenFilter().grayscaleMaterial);
    });
    SpriteRendererShadow::SetExploreCheck([] { return ExploreManager::HasInstance(); });
    return true;
}();

}  // namespace
}  // namespace vosk
