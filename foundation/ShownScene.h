/// The scene the game's scene flow says is shown, for the parts below the game that follow it
/// (the music). The game installs the source once; while it answers nothing (before the scene
/// flow's manager exists) the loaded scene's index is the same number. Main thread only.
#pragma once
#include <functional>
#include <optional>

#include "foundation/SceneId.h"

namespace vosk {

class ShownScene {
public:
    using Source = std::function<std::optional<SceneId>()>;

    static SceneId Get();
    /// Replaces the source and returns the one it replaced; an empty one leaves the loaded
    /// scene's index.
    static Source SetSource(Source source);
};

}  // namespace vosk
