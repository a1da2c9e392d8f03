/// Which way a figure faces, as its frame animations are chosen (Character::FaceDirection).
/// FORWARD faces the viewer. Stored as its number.
#pragma once

namespace vosk {

enum class FaceDirection { NONE = 0, FORWARD = 1, BACK = 2, RIGHT = 3, LEFT = 4 };

}  // namespace vosk
