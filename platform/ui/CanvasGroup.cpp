/*
 * Combines the settings of the canvas groups found from an object up through its ancestors,
 * computed on each call with nothing cached.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/ComponentKinds.h"

namespace engine {

ENGINE_COMPONENT(CanvasGroup, "CanvasGroup", ENGINE_PROPERTY(CanvasGroup, "alpha", alpha, SetAlpha),
                 ENGINE_PROPERTY(CanvasGroup, "interactable", interactable, SetInteractable),
                 ENGINE_PROPERTY(CanvasGroup, "blocksRaycasts", blocksRaycasts, SetBlocksRaycasts),
                 ENGINE_PROPERTY(CanvasGroup, "ignoreParentGroups", ignoreParentGroups,
                                 SetIgnoreParentGroups));

namespace {
// Visits the nearest group first. A disabled group is skipped entirely, so its ignoreParentGroups
// does not stop the walk. A null object visits nothing, leaving the callers' defaults of 1 and
// true.
template <class F>
void ForGroups(const GameObject* go, F&& f) {
    for (const Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
        auto* g = kinds::Find<CanvasGroup>(t->gameObject());
        if (!g || !g->enabled()) continue;
        f(g);
        if (g->ignoreParentGroups()) return;
    }
}
}  // namespace

// A group at 0.5 inside another at 0.5 gives 0.25.
float CanvasGroup::AlphaOf(const GameObject* go) {
    float a = 1;
    ForGroups(go, [&](CanvasGroup* g) { a *= g->alpha(); });
    return a;
}

bool CanvasGroup::InteractableOf(const GameObject* go) {
    bool v = true;
    ForGroups(go, [&](CanvasGroup* g) { v = v && g->interactable(); });
    return v;
}

bool CanvasGroup::BlocksRaycastsOf(const GameObject* go) {
    bool v = true;
    ForGroups(go, [&](CanvasGroup* g) { v = v && g->blocksRaycasts(); });
    return v;
}

}  // namespace engine
