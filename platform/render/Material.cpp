/*
 * Reads materials from JSON, keeps one shared object per path and answers property look-ups from
 * three maps, one for each value type. Every setter raises the version. MaterialEffect then picks
 * the few properties drawing needs out of a material, and can be applied repeatedly so that later
 * sources override earlier ones.
 */
#include "platform/render/Material.h"

#include <unordered_map>

#include "platform/core/JsonNumber.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace engine {
namespace {
struct MaterialCache {
    // Failed loads are stored as null, so a missing or malformed material is logged once and not
    // read again until the cache is emptied.
    std::unordered_map<std::string, MaterialPtr> byPath;
    bool hooked = false;
};
MaterialCache& Cache() {
    static MaterialCache c;
    if (!c.hooked) {
        // Set so that later calls do not register the unload hook again.
        c.hooked = true;
        Resources::AddUnloadHook(&Material::UnloadAll);
    }
    return c;
}
}  // namespace

MaterialPtr Material::Load(const std::string& path) {
    auto& c = Cache();
    if (auto it = c.byPath.find(path); it != c.byPath.end()) return it->second;
    MaterialPtr m;
    if (!Resources::Exists(path)) {
        Debug::LogWarning("Material: no material at '" + path + "'");
    } else if (const nlohmann::json* j = Resources::LoadJson(path); j && j->is_object()) {
        auto slash = path.find_last_of('/');
        // The name is what follows the last slash: "Material/Grayscale" becomes "Grayscale".
        m = std::make_shared<Material>(slash == std::string::npos ? path : path.substr(slash + 1));
        // A value of the wrong type throws during conversion. The whole material is then dropped,
        // so nobody gets one with half its properties.
        try {
            if (j->contains("shader")) m->shader_ = (*j)["shader"].get<std::string>();
            if (j->contains("floats"))
                for (auto& [k, v] : (*j)["floats"].items()) m->floats_[k] = JsonToFloat(v);
            if (j->contains("colors"))
                for (auto& [k, v] : (*j)["colors"].items()) m->colors_[k] = v.get<Color>();
            if (j->contains("ints"))
                for (auto& [k, v] : (*j)["ints"].items()) m->ints_[k] = JsonToInt<int>(v);
        } catch (const std::exception& e) {
            Debug::LogError("Material: bad material '" + path + "': " + e.what());
            m = nullptr;
        }
    } else {
        Debug::LogError("Material: cannot read '" + path + "'");
    }
    c.byPath[path] = m;
    return m;
}

void Material::UnloadAll() {
    Cache().byPath.clear();
}

MaterialPtr Material::Instantiate() const {
    auto m = std::make_shared<Material>(*this);
    // The suffix is added once: a copy of "Grayscale (Instance)" keeps that name.
    if (name_.find(" (Instance)") == std::string::npos) m->name_ = name_ + " (Instance)";
    // The copy counts its own writes from zero, so a version identifies a state only together with
    // its material.
    m->version_ = 0;
    return m;
}

bool Material::HasProperty(const std::string& n) const {
    return floats_.count(n) || colors_.count(n) || ints_.count(n);
}
float Material::GetFloat(const std::string& n, float fallback) const {
    if (auto it = floats_.find(n); it != floats_.end()) return it->second;
    // A number filed under the other type still answers, so a JSON entry in "ints" can be read as
    // a float. The map of the requested type wins when both hold the name.
    if (auto it = ints_.find(n); it != ints_.end()) return static_cast<float>(it->second);
    return fallback;
}
void Material::SetFloat(const std::string& n, float v) {
    floats_[n] = v;
    ++version_;
}
Color Material::GetColor(const std::string& n, Color fallback) const {
    auto it = colors_.find(n);
    return it != colors_.end() ? it->second : fallback;
}
void Material::SetColor(const std::string& n, Color v) {
    colors_[n] = v;
    ++version_;
}
int Material::GetInt(const std::string& n, int fallback) const {
    if (auto it = ints_.find(n); it != ints_.end()) return it->second;
    // The cast drops the fraction: a stored 2.7 reads as 2.
    if (auto it = floats_.find(n); it != floats_.end()) return static_cast<int>(it->second);
    return fallback;
}
void Material::SetInt(const std::string& n, int v) {
    ints_[n] = v;
    ++version_;
}

void MaterialEffect::Apply(const Material* m) {
    if (!m) return;
    // A property the material lacks leaves the current setting alone, which is what lets a second
    // call layer overrides on the first.
    if (m->colors().count("_Color")) tint = m->GetColor("_Color");
    if (m->HasProperty("_EffectAmount"))
        greyscale = std::clamp(m->GetFloat("_EffectAmount"), 0.f, 1.f);
    if (m->HasProperty("_Outline")) outline = m->GetFloat("_Outline") > 0;
    if (m->colors().count("_OutlineColor")) outlineColor = m->GetColor("_OutlineColor");
    if (m->HasProperty("_OutlineSize")) outlineSize = m->GetFloat("_OutlineSize");
    // 6 is the not-equal comparison: draw where the mask is not.
    if (m->HasProperty("_StencilComp")) stencilNotEqual = m->GetInt("_StencilComp") == 6;
}

void FieldTraits<MaterialPtr>::Read(MaterialPtr& v, const nlohmann::json& j, ReadContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    std::string path = j.get<std::string>();
    v = Material::Load(path);
    // Load gives null for a missing and for a malformed file, so both end as an error on the
    // field.
    if (!v) ctx.Error("no material at '" + path + "'");
}

}  // namespace engine
