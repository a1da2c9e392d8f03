/*
 * Finds resource files by case-folded path and caches what is parsed or built from them. FindFile
 * looks paths up in an index made by one walk of the root folder; LoadJson parses on top of it,
 * and LoadTemplate builds object trees from that JSON. All share one Cache, which UnloadAll
 * empties, so pointers from LoadJson and LoadTemplate last only until then.
 */
#include "platform/core/Resources.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"

namespace fs = std::filesystem;

namespace engine {
namespace {
struct Cache {
    std::string root;
    bool indexed = false;
    std::unordered_map<std::string, std::string> files;  // lower-case relative path -> real path
    // A null entry, here or in templates, records a failed load, which is not tried again before
    // UnloadAll.
    std::unordered_map<std::string, std::unique_ptr<nlohmann::json>> json;
    std::unordered_map<std::string, GameObject*> templates;
    std::vector<void (*)()> unloadHooks;
};
Cache& C() {
    // Never destroyed: templates are object trees that must outlive every static runtime user,
    // and a leak checker still sees them through this pointer.
    static Cache* c = new Cache;
    return *c;
}
std::string Lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 127 can be as plain char.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char ch) { return std::tolower(ch); });
    return s;
}
void Index() {
    Cache& c = C();
    if (c.indexed) return;
    // Set before the walk, so an unreadable folder is not walked again on each lookup. Files added
    // later stay unseen until UnloadAll clears the flag.
    c.indexed = true;
    std::error_code ec;
    fs::path root(Resources::Root());
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // Lexical: a file reached through a symbolic link keeps its path under the root.
        std::string rel = it->path().lexically_relative(root).generic_string();
        // "Data/Text.json" is stored under "data/text.json". Of two files whose paths differ only
        // in case, the one visited last wins.
        c.files[Lower(rel)] = it->path().string();
    }
    if (ec)
        Debug::LogError("Resources: cannot read the folder '" + Resources::Root() +
                        "': " + ec.message());
}
std::optional<std::string> ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

const std::string& Resources::Root() {
    Cache& c = C();
    if (c.root.empty()) {
        const char* env = std::getenv("VOSK_RESOURCES");
        // A variable that is set but empty counts as unset. The choice is kept, so later changes
        // to the environment have no effect until SetRoot is given an empty string.
        c.root = env && *env ? env : VOSK_RESOURCE_DIR;
    }
    return c.root;
}

void Resources::SetRoot(std::string root) {
    // Root first: unload hooks may load again, and must see the new folder.
    C().root = std::move(root);
    UnloadAll();
}

std::string Resources::FindFile(const std::string& path,
                                const std::vector<std::string>& extensions) {
    Index();
    Cache& c = C();
    std::string key = Lower(path);
    // The order of the extensions is their priority: LoadText takes "a.json" over "a.txt", and its
    // last entry, "", matches a path that already carries its extension.
    for (const auto& ext : extensions) {
        auto it = c.files.find(key + Lower(ext));
        if (it != c.files.end()) return it->second;
    }
    return {};
}

bool Resources::Exists(const std::string& path) {
    return !FindFile(path, {"", ".json", ".txt", ".bytes", ".png", ".wav", ".ogg"}).empty();
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    std::string file = FindFile(path, {".json", ".txt", ".bytes", ""});
    if (file.empty()) {
        Debug::LogWarning("Resources: no text resource at '" + path + "'");
        return std::nullopt;
    }
    auto text = ReadFile(file);
    if (!text) Debug::LogError("Resources: cannot read '" + file + "'");
    return text;
}

const nlohmann::json* Resources::LoadJson(const std::string& path) {
    Cache& c = C();
    std::string key = Lower(path);
    if (auto it = c.json.find(key); it != c.json.end()) return it->second.get();
    std::unique_ptr<nlohmann::json> parsed;
    std::string file = FindFile(path, {".json"});
    if (file.empty()) {
        Debug::LogWarning("Resources: no JSON resource at '" + path + "'");
    } else if (auto text = ReadFile(file)) {
        try {
            parsed = std::make_unique<nlohmann::json>(nlohmann::json::parse(*text));
        } catch (const std::exception& e) {
            Debug::LogError("Resources: '" + path + "' is not valid JSON: " + e.what());
        }
    }
    // The parsed value lives on the heap behind a unique_ptr, so this pointer stays good when the
    // map grows.
    auto* out = parsed.get();
    c.json[key] = std::move(parsed);  // a missing one is remembered too: logged once
    return out;
}

const GameObject* Resources::LoadTemplate(const std::string& path) {
    Cache& c = C();
    std::string key = Lower(path);
    if (auto it = c.templates.find(key); it != c.templates.end()) return it->second;
    c.templates[key] = nullptr;  // guards against a template that places itself
    GameObject* built = nullptr;
    if (const nlohmann::json* j = LoadJson(path)) {
        if (!j->is_object())
            Debug::LogError("template '" + path + "': the file must hold one object node");
        else
            built = BuildTemplate(*j, path);
    }
    // Stored by key, not through an iterator kept from before the build, since nested template
    // loads can grow the map and invalidate iterators. A failed build replaces the guard with the
    // same null.
    c.templates[key] = built;
    return built;
}

void Resources::UnloadAll() {
    Cache& c = C();
    for (auto& [k, t] : c.templates)
        if (t) DestroyImmediate(t);
    c.templates.clear();
    c.json.clear();
    c.files.clear();
    c.indexed = false;
    // Hooks run last, so one that loads again fills caches that are already empty. The hooks
    // themselves survive the unload. A hook must not add another, as that could move the vector
    // under this loop.
    for (auto fn : c.unloadHooks) fn();
}

void Resources::AddUnloadHook(void (*fn)()) {
    // Hooks run in the order added, and a function added twice runs twice.
    C().unloadHooks.push_back(fn);
}

}  // namespace engine
