/// Base of world renderers (sprites, sprite masks): visibility, sorting, material.
/// Enabled renderers on active objects are listed for drawing and world hit tests.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"

namespace engine {

class Renderer : public Component {
public:
    ~Renderer() override;

    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name);
    int sortingLayerRank() const { return sortingLayerRank_; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    /// The shared material (null: the default one).
    const MaterialPtr& sharedMaterial() const { return sharedMaterial_; }
    void SetSharedMaterial(MaterialPtr m);
    /// This renderer's own material: made from the shared one on first use, so changes touch
    /// no other renderer.
    Material* material();
    void SetMaterial(MaterialPtr m) {
        SetSharedMaterial(std::move(m));
        ownsMaterial_ = true;
    }
    bool hasOwnMaterial() const { return ownsMaterial_; }

    void SetPropertyBlock(const MaterialPropertyBlock& b) { block_ = b; }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    const MaterialPropertyBlock& propertyBlock() const { return block_; }
    /// The effect material and property block resolve to.
    MaterialEffect effect() const;

    /// World bounds (x, y) of what this renderer draws.
    virtual Rect bounds() const = 0;

    void OnEnable() override;
    void OnDisable() override;

    /// Enabled renderers on active objects, in no particular order.
    static const std::vector<Renderer*>& all();

    /// The world bounds of every renderer in all(), at the same places, kept side by side so
    /// a camera culls the many out of view without reading the renderers: an entry is filled
    /// again when its transform chain's stamp moves on or its drawn rectangle's settings change.
    struct Cull {
        Renderer* renderer;
        const Transform* transform;
        uint64_t stamp;  // the chain's stamp the bounds belong to; kStale: fill again
        Rect bounds;
    };
    static constexpr uint64_t kStale = ~uint64_t{0};
    /// The entries with fresh bounds (filled where stale).
    static const std::vector<Cull>& FreshCulls();

protected:
    /// A setting of the drawn rectangle changed: the cull entry is filled again.
    void BoundsSettingsChanged() {
        if (registryIndex_ >= 0) StaleCull();
    }

private:
    void StaleCull();
    std::string sortingLayerName_ = "Default";
    int sortingLayerRank_ = 0;
    int sortingOrder_ = 0;
    MaterialPtr sharedMaterial_;
    bool ownsMaterial_ = false;
    MaterialPropertyBlock block_;
    int registryIndex_ = -1;
};

}  // namespace engine
