/*
 * Turns the chosen tint index into material settings. Restore and NextScreenColor both go through
 * SetScreenColor, which checks the index and pushes the result to the materials, the greyscale
 * texts and the battle effects; only NextScreenColor writes the choice to the store.
 */
#include "game/ScreenFilter.h"

#include "battle/BattleManager.h"
#include "foundation/TextGrayscale.h"
#include "game/PrefsKey.h"
#include "platform/core/GameObject.h"
#include "platform/device/Prefs.h"
#include "platform/render/Material.h"

namespace vosk {

void ScreenFilter::Restore() {
    engine::Color first =
        screenColorTints.empty() ? engine::Color::white() : screenColorTints.front();
    // Luma weights: pure red gives a grey of 0.299. Computed before SetScreenColor, whose text
    // refresh may read it through CurrentScreenColor.
    float g = 0.299f * first.r + 0.587f * first.g + 0.114f * first.b;
    grayColor = engine::Color(g, g, g, 1);
    SetScreenColor(engine::Prefs::GetInt(PrefsKey::SCREEN_COLOR, 0));
}

void ScreenFilter::SetScreenColor(int v) {
    int count = static_cast<int>(screenColorTints.size());
    screenColor_ = (v < 0 || v >= count) ? 0 : v;
    engine::Color tint =
        count ? screenColorTints[static_cast<size_t>(screenColor_)] : engine::Color::white();
    // Index 0 is the neutral setting with the default strength and colour; another index filters
    // at full strength in its tint.
    float amount = screenColor_ != 0 ? 1.f : defaultGrayscale;
    engine::Color filter = screenColor_ != 0 ? tint : defaultColor;
    if (auto m = engine::Material::Load(grayscaleMaterial)) {
        m->SetFloat("_EffectAmount", amount);
        m->SetColor("_Color", filter);
    }
    for (const char* path : {"Material/ProgressBar", "Material/GrayScale"})
        if (auto m = engine::Material::Load(path)) m->SetColor("_Color", tint);
    for (TextGrayscale* text : engine::FindObjectsOfType<TextGrayscale>()) text->UpdateColor();
    // Effects carry the tint they were made with: make them again.
    if (BattleManager::HasInstance()) BattleManager::Instance()->effectPooler.Clear();
}

void ScreenFilter::NextScreenColor() {
    int next = screenColor_ + 1;
    SetScreenColor(next < static_cast<int>(screenColorTints.size()) ? next : 0);
    // Stores the checked index, not `next`: with three tints, 2 is followed by 0.
    engine::Prefs::SetInt(PrefsKey::SCREEN_COLOR, screenColor_);
}

engine::Color ScreenFilter::CurrentScreenColor() const {
    engine::Color tint = screenColorTints.empty()
                             ? engine::Color::white()
                             : screenColorTints[static_cast<size_t>(screenColor_)];
    return tint == engine::Color::white() ? grayColor : tint;
}

}  // namespace vosk
