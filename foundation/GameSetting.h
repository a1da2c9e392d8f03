/// A text setting of the game: the environment variable when set, else the key of
/// Settings/Game; empty when neither has it. Main thread only (it may load the settings file).
#pragma once
#include <string>

namespace vosk {

std::string GameSettingText(const char* env, const char* key);

}  // namespace vosk
