/// Resources by path without extension, under the resources folder ("Data/Text",
/// "Prefabs/Popup/message"). Lookups fold case, as the game's paths mix "Items" and "items".
/// Everything is loaded once and cached; a missing resource is an empty result and one log line.
/// Templates are JSON object trees: see docs in Template.h.
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Resources {
public:
    /// The folder resources are read from: $VOSK_RESOURCES, else the source tree's resources/.
    static const std::string& Root();
    static void SetRoot(std::string root);

    /// The file for `path` with one of `extensions` (e.g. {".json"}), or empty.
    static std::string FindFile(const std::string& path,
                                const std::vector<std::string>& extensions);
    /// Text of "path.json", "path.txt" or "path.bytes"; empty optional when missing.
    static std::optional<std::string> LoadText(const std::string& path);
    /// Parsed JSON of "path.json"; nullptr when missing or malformed (logged).
    static const nlohmann::json* LoadJson(const std::string& path);
    /// The template at `path` as an asset tree to Instantiate; nullptr when missing or broken.
    static const GameObject* LoadTemplate(const std::string& path);
    /// Whether a resource exists at `path` with any extension, without logging.
    static bool Exists(const std::string& path);

    /// Forgets every cached resource (tests, and after the root changes).
    static void UnloadAll();
    /// Caches of other modules (sprites, sounds) register a clear function here.
    static void AddUnloadHook(void (*fn)());
};

}  // namespace engine
