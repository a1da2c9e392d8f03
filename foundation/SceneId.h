/// The game's scenes. The value is the scene's index in the engine's scene list; NONE while a
/// scene change is under way.
#pragma once

namespace vosk {

enum class SceneId { NONE = -1, TITLE = 0, TOWN = 1, EXPLORE = 2, ARENA = 3 };

}  // namespace vosk
