#include "foundation/InvertedMaskImage.h"

#include <memory>

#include "platform/core/ComponentType.h"
#include "platform/render/Material.h"

namespace vosk {

void InvertedMaskImage::Awake() {
    // A copy, so the shared material of other images stays as it is.
    engine::MaterialPtr m = material() ? material()->Instantiate()
                                       : std::make_shared<engine::Material>("InvertedMaskImage");
    m->SetInt("_StencilComp", kStencilNotEqual);
    SetMaterial(std::move(m));
}

ENGINE_COMPONENT_BASE(InvertedMaskImage, "InvertedMaskImage", "Image");

}  // namespace vosk
