/*
 * Hands the foundation callbacks through which it reads the game's colour filter and explore
 * state. Each callback looks up its manager when called and captures nothing, so a change of tint
 * shows at the next read and no manager is kept by pointer.
 */
#include "game/ScreenTintSources.h"

#include <optional>

#include "foundation/ScreenTint.h"
#include "foundation/SpriteRendererShadow.h"
#include "game/GameManager.h"
#include "game/ScreenFilter.h"
#include "modes/ExploreManager.h"
#include "platform/render/Material.h"

namespace vosk {

// The greyscale texts and the shadow copies read these.
void InstallScreenTintSources() {
    ScreenTint::SetSource([]() -> std::optional<ScreenTint::Filter> {
        // No manager means no filter, not an error.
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
}

void ClearScreenTintSources() {
    ScreenTint::SetSource({});
    ScreenTint::SetMaterialSource({});
    SpriteRendererShadow::SetExploreCheck({});
}

}  // namespace vosk
