#include "foundation/ShownScene.h"

#include <utility>

#include "platform/core/Runtime.h"

namespace vosk {
namespace {

// Function-local so a source installed from a static initialiser finds it made.
ShownScene::Source& TheSource() {
    static ShownScene::Source source;
    return source;
}

}  // namespace

SceneId ShownScene::Get() {
    if (const Source& source = TheSource())
        if (std::optional<SceneId> scene = source()) return *scene;
    return static_cast<SceneId>(engine::SceneManager::GetActiveScene().buildIndex);
}

ShownScene::Source ShownScene::SetSource(Source source) {
    return std::exchange(TheSource(), std::move(source));
}

}  // namespace vosk
