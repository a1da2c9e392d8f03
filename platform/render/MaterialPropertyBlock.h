/// Per-renderer material overrides that leave the shared material untouched (the outline of a
/// single figure). Set on a renderer with SetPropertyBlock.
#pragma once
#include <memory>

#include "platform/render/Material.h"

namespace engine {

class MaterialPropertyBlock {
public:
    void SetFloat(const std::string& name, float v) { props_.SetFloat(name, v); }
    void SetColor(const std::string& name, Color v) { props_.SetColor(name, v); }
    void SetInt(const std::string& name, int v) { props_.SetInt(name, v); }
    float GetFloat(const std::string& name, float fallback = 0) const {
        return props_.GetFloat(name, fallback);
    }
    Color GetColor(const std::string& name, Color fallback = Color::white()) const {
        return props_.GetColor(name, fallback);
    }
    int GetInt(const std::string& name, int fallback = 0) const {
        return props_.GetInt(name, fallback);
    }
    bool isEmpty() const {
        return props_.floats().empty() && props_.colors().empty() && props_.ints().empty();
    }
    void Clear() { props_ = Material(); }
    const Material& properties() const { return props_; }

private:
    Material props_;
};

}  // namespace engine
