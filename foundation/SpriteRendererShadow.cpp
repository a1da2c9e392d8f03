/*
 * Draws one sprite as a pair split by the masks. Awake finds or makes the shadow renderer, lines
 * it up with this object and gives the two renderers opposite mask interactions; Update then
 * carries over what may change during play. The explore check is one function shared by all
 * instances, and both steps ask it before tinting the shadow.
 */
#include "foundation/SpriteRendererShadow.h"

#include <utility>

#include "foundation/ScreenTint.h"
#include "foundation/TextGrayscale.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace vosk {
namespace {

SpriteRendererShadow::ExploreCheck& TheCheck() {
    // Built on first use, so a check can be installed even while other statics are still being
    // initialized.
    static SpriteRendererShadow::ExploreCheck check;
    return check;
}

}  // namespace

SpriteRendererShadow::ExploreCheck SpriteRendererShadow::SetExploreCheck(ExploreCheck check) {
    return std::exchange(TheCheck(), std::move(check));
}

bool SpriteRendererShadow::ExploreRuns() {
    const ExploreCheck& check = TheCheck();
    // Calling an empty std::function throws, so it is tested first.
    return check && check();
}

void SpriteRendererShadow::Awake() {
    if (!targetSprite) targetSprite = GetComponent<engine::SpriteRenderer>();
    if (!shadowSprite)
        if (engine::Transform* child = transform().Find("shadow"))
            shadowSprite = child->gameObject()->GetComponent<engine::SpriteRenderer>();

    const engine::Color grey(shadowColor, shadowColor, shadowColor, 1);
    if (!shadowSprite) {
        engine::GameObject* go = engine::GameObject::Create("shadow", &transform());
        auto* sr = go->AddComponent<engine::SpriteRenderer>();
        sr->SetSharedMaterial(ScreenTint::GrayscaleMaterial());
        if (targetSprite && targetSprite->GetComponent<TextGrayscale>())
            go->AddComponent<TextGrayscale>();
        shadowSprite = sr;
    } else {
        // A shadow that already existed turns grey at once; a new one keeps its renderer's own
        // colour until an explore runs.
        shadowSprite->SetColor(grey);
    }

    engine::SpriteRenderer* target = targetSprite.get();
    engine::SpriteRenderer* shadow = shadowSprite.get();
    if (!target || !shadow) return;
    engine::Transform& st = shadow->transform();
    // Parented without keeping its world placement and then reset, so even a shadow assigned from
    // elsewhere lies exactly on this object.
    st.SetParent(&transform(), false);
    st.SetLocalPosition(engine::Vector3::zero());
    st.SetLocalRotation(0);
    st.SetLocalScale(engine::Vector3::one());
    shadow->SetSprite(target->sprite());
    // Draw mode, tile mode and size are copied here alone; Update does not follow later changes to
    // them.
    shadow->SetDrawMode(target->drawMode());
    shadow->SetTileMode(target->tileMode());
    shadow->SetSize(target->size());
    target->SetMaskInteraction(engine::SpriteMaskInteraction::VisibleInsideMask);
    shadow->SetMaskInteraction(engine::SpriteMaskInteraction::VisibleOutsideMask);
    if (ExploreRuns()) shadow->SetColor(grey);
    shadow->SetSortingOrder(target->sortingOrder());
}

void SpriteRendererShadow::Update() {
    engine::SpriteRenderer* target = targetSprite.get();
    engine::SpriteRenderer* shadow = shadowSprite.get();
    if (!target || !shadow) return;
    if (shadow->sprite() != target->sprite()) shadow->SetSprite(target->sprite());
    shadow->SetSortingOrder(target->sortingOrder());
    shadow->SetFlipX(target->flipX());
    shadow->SetFlipY(target->flipY());
    if (ExploreRuns()) shadow->SetColor(engine::Color(shadowColor, shadowColor, shadowColor, 1));
}

ENGINE_COMPONENT(SpriteRendererShadow, "SpriteRendererShadow",
                 ENGINE_FIELD(SpriteRendererShadow, targetSprite),
                 ENGINE_FIELD(SpriteRendererShadow, shadowSprite),
                 ENGINE_FIELD(SpriteRendererShadow, shadowColor));

}  // namespace vosk
