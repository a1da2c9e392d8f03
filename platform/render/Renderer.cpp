/*
 * Keeps the enabled renderers in one list and their culling bounds in a second, with the same
 * index in both. Enabling appends to the two lists and disabling removes from them, while bounds
 * are recomputed only when asked for and out of date. Material settings are resolved from the
 * shared or own material, then the property block.
 */
#include "platform/render/Renderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/SortingLayer.h"

namespace engine {
namespace {
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> r;
    return r;
}
std::vector<Renderer::Cull>& Culls() {
    static std::vector<Renderer::Cull> c;
    return c;
}
}  // namespace

Renderer::~Renderer() {
    // In a destructor this call reaches Renderer's own OnDisable, which takes the pointer out of
    // the lists before it dangles.
    if (registryIndex_ >= 0) OnDisable();
}

const std::vector<Renderer*>& Renderer::all() {
    return Registry();
}

const std::vector<Renderer::Cull>& Renderer::FreshCulls() {
    for (Cull& c : Culls()) {
        const uint64_t s = c.transform->worldStamp();
        if (c.stamp == s) continue;
        c.bounds = c.renderer->bounds();
        c.stamp = s;
    }
    return Culls();
}

void Renderer::StaleCull() {
    // Needs a listed renderer, as an index of -1 would fall outside the list;
    // BoundsSettingsChanged checks that first.
    Culls()[static_cast<size_t>(registryIndex_)].stamp = kStale;
}

void Renderer::SetSortingLayerName(std::string name) {
    // The rank is looked up before the name is moved away.
    sortingLayerRank_ = SortingLayer::Rank(name);
    sortingLayerName_ = std::move(name);
}

void Renderer::SetSharedMaterial(MaterialPtr m) {
    sharedMaterial_ = std::move(m);
    ownsMaterial_ = false;
}

Material* Renderer::material() {
    if (!ownsMaterial_) {
        sharedMaterial_ = sharedMaterial_ ? sharedMaterial_->Instantiate()
                                          : std::make_shared<Material>("Default (Instance)");
        ownsMaterial_ = true;
    }
    return sharedMaterial_.get();
}

MaterialEffect Renderer::effect() const {
    MaterialEffect e;
    e.Apply(sharedMaterial_.get());
    // Applied second, so the block wins over the material.
    if (!block_.isEmpty()) e.Apply(&block_.properties());
    return e;
}

void Renderer::OnEnable() {
    Runtime::EnsureSystem(SystemSlot::Presentation);
    if (registryIndex_ >= 0) return;
    registryIndex_ = static_cast<int>(Registry().size());
    Registry().push_back(this);
    Culls().push_back({this, &transform(), kStale, {}});
}

void Renderer::OnDisable() {
    if (registryIndex_ < 0) return;
    auto& r = Registry();
    auto& c = Culls();
    const auto i = static_cast<size_t>(registryIndex_);
    // The last entry fills the gap: removing index 1 of 4 moves index 3 to 1. Both lists must make
    // the same move to stay aligned.
    r[i] = r.back();
    r[i]->registryIndex_ = registryIndex_;
    r.pop_back();
    c[i] = c.back();
    c.pop_back();
    registryIndex_ = -1;
}

}  // namespace engine
