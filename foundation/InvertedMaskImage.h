/// A screen image that draws only where its mask does not: its material is the one it was given
/// (or a plain one) with "_StencilComp" = 6, the not-equal stencil comparison.
#pragma once
#include "platform/ui/Image.h"

namespace vosk {

class InvertedMaskImage : public engine::Image {
public:
    static constexpr int kStencilNotEqual = 6;
    void Awake() override;
};

}  // namespace vosk
