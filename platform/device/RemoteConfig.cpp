/*
 * Keeps one process-wide list of key/value strings, replaced as a whole when a JSON object parses,
 * and a table of callbacks to run after a replacement. Fetch picks a path, reads the file and
 * hands its text to Parse; on success it posts the notice to the runtime, so the new values can be
 * read before the listeners hear of them. Lookups scan the list from the front.
 */
#include "platform/device/RemoteConfig.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"

namespace engine::RemoteConfig {
namespace {

struct State {
    std::vector<std::pair<std::string, std::string>> values;  // file order
    std::map<int, std::function<void()>> listeners;
    int nextId = 1;
};
State& S() {
    static State s;
    return s;
}

void Notify() {
    // Copy first: a listener may subscribe or unsubscribe while we walk.
    std::vector<std::pair<int, std::function<void()>>> copy(S().listeners.begin(),
                                                            S().listeners.end());
    // The id is looked up again before each call, so a listener removed by an earlier one in this
    // round is skipped; one added during the round waits for the next notice.
    for (auto& [id, fn] : copy)
        if (S().listeners.count(id)) fn();
}

bool Parse(std::string_view text, const std::string& source) {
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which the next test catches.
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Debug::LogError("RemoteConfig: " + source +
                        " is not a JSON object; keeping the previous values");
        return false;
    }
    std::vector<std::pair<std::string, std::string>> values;
    // {"a":"x","b":1.5,"c":null} is stored as x, 1.5 and an empty string; nested objects and
    // arrays become their JSON text.
    for (auto it = j.begin(); it != j.end(); ++it)
        values.emplace_back(it.key(), it->is_string() ? it->get<std::string>()
                                      : it->is_null() ? std::string()
                                                      : it->dump());
    S().values = std::move(values);
    return true;
}

}  // namespace

std::string GetString(std::string_view key, std::string_view defaultValue) {
    for (const auto& [k, v] : S().values)
        if (k == key) return v;
    return std::string(defaultValue);
}

bool HasKey(std::string_view key) {
    for (const auto& kv : S().values)
        if (kv.first == key) return true;
    return false;
}

int GetCount() {
    return static_cast<int>(S().values.size());
}

std::string GetKey(int i) {
    if (i < 0 || i >= GetCount()) return {};
    return S().values[static_cast<size_t>(i)].first;
}

int AddUpdatedListener(std::function<void()> listener) {
    int id = S().nextId++;
    S().listeners.emplace(id, std::move(listener));
    return id;
}

void RemoveUpdatedListener(int id) {
    S().listeners.erase(id);
}

std::string SourcePath() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("VOSK_REMOTE_CONFIG"); env && *env) return env;
    return Resources::FindFile("Settings/RemoteConfig", {".json"});
}

bool Fetch() {
    std::string path = SourcePath();
    std::ifstream in(path, std::ios::binary);
    if (path.empty() || !in) {
        Debug::LogError("RemoteConfig: cannot read '" +
                        (path.empty() ? "Settings/RemoteConfig.json" : path) +
                        "'; keeping the previous values");
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    if (!Parse(ss.str(), path)) return false;
    if (Runtime* rt = Runtime::Current())
        rt->Post(Notify);
    else
        Notify();
    return true;
}

bool SetForTests(std::string_view jsonText) {
    if (!Parse(jsonText, "test values")) return false;
    Notify();
    return true;
}

// nextId keeps counting, so an id from before the reset cannot remove a listener added after it.
void ResetForTests() {
    S().values.clear();
    S().listeners.clear();
}

}  // namespace engine::RemoteConfig
