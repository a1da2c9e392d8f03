/*
 * Looks up a text setting, environment first. An empty variable counts as unset, and a settings
 * value that is not a string is ignored.
 */
#include "foundation/GameSetting.h"

#include <cstdlib>

#include "platform/core/Resources.h"

namespace vosk {

std::string GameSettingText(const char* env, const char* key) {
    if (const char* v = std::getenv(env); v && *v) return v;
    if (const nlohmann::json* s = engine::Resources::LoadJson("Settings/Game"))
        if (s->is_object())
            if (auto it = s->find(key); it != s->end() && it->is_string())
                return it->get<std::string>();
    return {};
}

}  // namespace vosk
