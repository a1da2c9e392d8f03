/*
 * Keeps one process-wide table from type name to type record, which registration fills and name
 * lookups read. Field search, kind tests and field copies climb from a record to its bases, and a
 * base known only by name is linked the first time a climb needs it. While a template is read, the
 * context turns paths into objects and reports those it cannot find. The converters at the end
 * read and write the JSON forms of vectors, colours and rectangles, and throw on malformed input.
 */
#include "platform/core/ComponentType.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {
namespace {
// A function-local static, because registrations run from static initialisers in many .cpp files:
// the map is built by whichever call comes first.
std::map<std::string, ComponentType*>& Registry() {
    static std::map<std::string, ComponentType*> r;
    return r;
}
// Bases are linked by name on demand, since a derived type may register before its base. A failed
// lookup leaves base null, so the next call tries again.
const ComponentType* BaseOf(const ComponentType* t) {
    if (t->base || t->baseName.empty()) return t->base;
    auto* self = const_cast<ComponentType*>(t);
    self->base = FindComponentType(t->baseName);
    return t->base;
}
}  // namespace

namespace detail {
void RegisterTypeName(ComponentType* t) {
    Registry()[t->name] = t;
}

std::string Demangle(const char* mangled) {
    int status = 0;
    char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // On failure the mangled name is used as it is. A name with '<' keeps its namespaces, as the
    // last "::" may stand inside a template argument.
    std::string s = status == 0 && out ? out : mangled;
    std::free(out);
    // Drop namespaces: "vosk::GameManager" is named "GameManager", as objects made for it are.
    if (auto p = s.rfind("::"); p != std::string::npos && s.find('<') == std::string::npos)
        s = s.substr(p + 2);
    return s;
}
}  // namespace detail

const ComponentType* FindComponentType(const std::string& name) {
    auto& r = Registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second;
}

const FieldInfo* ComponentType::FindField(const std::string& field) const {
    for (const ComponentType* t = this; t; t = BaseOf(t))
        for (const FieldInfo& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

bool ComponentType::IsA(const std::string& typeName) const {
    for (const ComponentType* t = this; t; t = BaseOf(t))
        if (t->name == typeName) return true;
    return false;
}

void ComponentType::CopyFields(Component* dst, const Component* src, CopyContext& ctx) const {
    // The base's fields go first, so the derived type's setters run on a component whose inherited
    // part is already copied.
    if (const ComponentType* b = BaseOf(this)) b->CopyFields(dst, src, ctx);
    for (const FieldInfo& f : fields) f.copy(dst, src, ctx);
}

void ReadContext::Error(const std::string& msg) const {
    std::string line = "template '" + templatePath + "': " + msg;
    Debug::LogError(line);
    if (errors) errors->push_back(line);
}

GameObject* ReadContext::Resolve(const std::string& path, const std::string& field) const {
    GameObject* go = nullptr;
    // With a scene lookup, "/Menu/Title" is asked for as "Menu/Title". Without one, the path goes
    // to the root like any other.
    if (!path.empty() && path[0] == '/' && sceneLookup)
        go = sceneLookup(path.substr(1));
    else if (root)
        go = root->Find(path);
    if (!go) Error("reference '" + field + "' names no object at '" + path + "'");
    return go;
}

// ---- JSON forms of the value types ----

void from_json(const nlohmann::json& j, Vector2& v) {
    if (j.is_array()) {
        // A short array is filled up with zeros: [3] gives (3, 0). An empty one throws from at(0).
        v.x = JsonToFloat(j.at(0));
        v.y = j.size() > 1 ? JsonToFloat(j.at(1)) : 0.f;
    } else {
        v.x = JsonFloatOr(j, "x", 0.f);
        v.y = JsonFloatOr(j, "y", 0.f);
    }
}
void from_json(const nlohmann::json& j, Vector3& v) {
    if (j.is_array()) {
        v.x = JsonToFloat(j.at(0));
        v.y = j.size() > 1 ? JsonToFloat(j.at(1)) : 0.f;
        v.z = j.size() > 2 ? JsonToFloat(j.at(2)) : 0.f;
    } else {
        v.x = JsonFloatOr(j, "x", 0.f);
        v.y = JsonFloatOr(j, "y", 0.f);
        v.z = JsonFloatOr(j, "z", 0.f);
    }
}
void from_json(const nlohmann::json& j, Color& c) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s = s.substr(1);
        if (s.size() != 6 && s.size() != 8)
            throw std::runtime_error("colour must be #RRGGBB or #RRGGBBAA");
        // Six digits mean opaque: "#ff8000" becomes "ff8000ff" and is read as 0xff8000ff, with
        // alpha in the lowest byte.
        if (s.size() == 6) s += "ff";
        char* end = nullptr;
        unsigned long v = std::strtoul(s.c_str(), &end, 16);
        if (*end) throw std::runtime_error("colour has a non-hex digit");
        c = Color::FromRGBA(static_cast<uint32_t>(v));
    } else if (j.is_array()) {
        c.r = JsonToFloat(j.at(0));
        c.g = JsonToFloat(j.at(1));
        c.b = JsonToFloat(j.at(2));
        c.a = j.size() > 3 ? JsonToFloat(j.at(3)) : 1.f;
    } else {
        c.r = JsonFloatOr(j, "r", 1.f);
        c.g = JsonFloatOr(j, "g", 1.f);
        c.b = JsonFloatOr(j, "b", 1.f);
        c.a = JsonFloatOr(j, "a", 1.f);
    }
}
void from_json(const nlohmann::json& j, Rect& r) {
    if (j.is_array()) {
        r = {JsonToFloat(j.at(0)), JsonToFloat(j.at(1)), JsonToFloat(j.at(2)),
             JsonToFloat(j.at(3))};
    } else {
        r = {JsonFloatOr(j, "x", 0.f), JsonFloatOr(j, "y", 0.f), JsonFloatOr(j, "width", 0.f),
             JsonFloatOr(j, "height", 0.f)};
    }
}
void to_json(nlohmann::json& j, const Vector2& v) {
    j = {v.x, v.y};
}
void to_json(nlohmann::json& j, const Vector3& v) {
    j = {v.x, v.y, v.z};
}
void to_json(nlohmann::json& j, const Color& c) {
    j = {c.r, c.g, c.b, c.a};
}
void to_json(nlohmann::json& j, const Rect& r) {
    j = {r.x, r.y, r.width, r.height};
}

}  // namespace engine
