/// Sizes its RectTransform to the preferred size of its layout group or graphic (a list's
/// content, a text-sized frame) on each axis set to PreferredSize.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"

namespace engine {

enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
ENGINE_ENUM_NAMES(FitMode, {{FitMode::Unconstrained, "Unconstrained"},
                            {FitMode::MinSize, "MinSize"},
                            {FitMode::PreferredSize, "PreferredSize"}})

class ContentSizeFitter : public Component {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    /// Applies the fit now.
    void Fit();
};

}  // namespace engine
