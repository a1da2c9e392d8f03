/// The screen colour filter as the components below the game see it (greyscale texts, shadow
/// copies): the chosen tint, the blend of the normal picture, the colour sprites take and the
/// filter's material. The game installs the sources once; without them (tests, tools) there is
/// no filter: colours stay as they are and sprites take white. Main thread only.
#pragma once
#include <functional>
#include <optional>

#include "platform/core/Math.h"
#include "platform/render/Material.h"

namespace vosk {

class ScreenTint {
public:
    struct Filter {
        /// Index of the chosen tint; 0 is the normal picture.
        int screenColor = 0;
        /// What texts and images are blended toward in the normal picture, and by how much.
        engine::Color defaultColor = engine::Color::white();
        float defaultGrayscale = 0;
        /// The colour sprite materials take ("_Color").
        engine::Color currentScreenColor = engine::Color::white();
    };
    using FilterSource = std::function<std::optional<Filter>()>;
    using MaterialSource = std::function<engine::MaterialPtr()>;

    static Filter Get();
    /// The filter's material, for sprites made at run time; null without a source.
    static engine::MaterialPtr GrayscaleMaterial();

    /// Each replaces its source and returns the one it replaced.
    static FilterSource SetSource(FilterSource source);
    static MaterialSource SetMaterialSource(MaterialSource source);
};

}  // namespace vosk
