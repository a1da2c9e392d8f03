/// Materials: named float, colour and integer properties read by the renderer. Shared assets
/// load from "Material/NAME.json" ({"shader": "...", "floats": {"_EffectAmount": 1},
/// "colors": {"_Color": "#FFFFFFFF"}, "ints": {"_StencilComp": 8}}) and are shared by every
/// renderer that names them; a renderer's `material()` is its own copy.
///
/// Properties the renderer applies: "_EffectAmount" (0..1 greyscale), "_Color" (tint),
/// "_Outline" (> 0 draws an outline), "_OutlineColor", "_OutlineSize" (pixels), and
/// "_StencilComp" = 6 (draw only outside the enclosing mask).
#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/core/ComponentType.h"
#include "platform/core/Math.h"

namespace engine {

class Material;
using MaterialPtr = std::shared_ptr<Material>;

class Material {
public:
    Material() = default;
    explicit Material(std::string name) : name_(std::move(name)) {}

    /// The shared material at `path` ("Material/Grayscale"); nullptr (logged) when missing.
    static MaterialPtr Load(const std::string& path);
    static void UnloadAll();
    /// A copy with the same properties, named "NAME (Instance)".
    MaterialPtr Instantiate() const;

    const std::string& name() const { return name_; }
    const std::string& shader() const { return shader_; }
    void SetShader(std::string s) {
        shader_ = std::move(s);
        ++version_;
    }

    bool HasProperty(const std::string& name) const;
    float GetFloat(const std::string& name, float fallback = 0) const;
    void SetFloat(const std::string& name, float v);
    Color GetColor(const std::string& name, Color fallback = Color::white()) const;
    void SetColor(const std::string& name, Color v);
    int GetInt(const std::string& name, int fallback = 0) const;
    void SetInt(const std::string& name, int v);
    /// Changes with every property write (lets renderers cache derived pictures).
    uint32_t version() const { return version_; }

    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, int>& ints() const { return ints_; }

private:
    std::string name_, shader_;
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, int> ints_;
    uint32_t version_ = 0;
};

/// Material fields in templates: a resource path of a shared material, or null.
template <>
struct FieldTraits<MaterialPtr> {
    static void Read(MaterialPtr& v, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(MaterialPtr& dst, const MaterialPtr& src, CopyContext&) { dst = src; }
};

/// The draw settings a material (and a renderer's property block) resolves to.
struct MaterialEffect {
    Color tint = Color::white();
    float greyscale = 0;  // 0..1
    bool outline = false;
    Color outlineColor = Color::white();
    float outlineSize = 1;  // pixels of the sprite's texture
    bool stencilNotEqual = false;
    bool operator==(const MaterialEffect&) const = default;
    bool plain() const { return greyscale <= 0 && !outline; }
    /// Applies `m`'s properties over these (null: no change).
    void Apply(const Material* m);
};

}  // namespace engine
