/*
 * Passes what a unit asks of its scene on to one of two places: the scene manager's pools or the
 * display. Shots and flames are taken and later handed back by the caller, while an effect returns
 * to its pool by itself through the completion given to Init. Markers and counts go to the
 * display, and these requests do nothing when it is absent. A missing flame pool, effect or reload
 * marker shows as null or false, so callers have to check the result.
 */
#include "battle/SceneUnits.h"

#include "battle/Effect.h"
#include "battle/HitEffect.h"
#include "foundation/ShownScene.h"
#include "game/GameHud.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "ui/GameUIManager.h"
#include "ui/TimeIndicator.h"
#include "units/FlameDamageCharacter.h"
#include "units/Projectile.h"

namespace vosk {

Projectile* SceneUnits::TakeProjectile(const std::string& name, const engine::GameObject&) {
    return pools_.shots.Get(name, Field());
}

bool SceneUnits::ReturnProjectile(Projectile* shot) {
    pools_.shots.Put(shot);
    return true;
}

// Without a flame pool the answer is null; HasFlames tells beforehand whether there is one.
FlameDamageCharacter* SceneUnits::TakeFlame(const std::string& path) {
    return pools_.flames ? pools_.flames->Get(path, Field()) : nullptr;
}

void SceneUnits::ReturnFlame(FlameDamageCharacter* flame) {
    if (pools_.flames) pools_.flames->Put(flame);
}

bool SceneUnits::PlayEffect(const std::string& name, engine::Vector3 position, const HitLook* hit) {
    // Effects belong to the scene on screen: a manager left over from another plays none.
    if (name.empty() || ShownScene::Get() != scene_) return false;
    Effect* effect = pools_.effects.Get(name, Field());
    if (!effect) return false;
    if (hit)
        if (auto* look = dynamic_cast<HitEffect*>(effect)) {
            // The sprite is replaced only when the hit brings one, whereas the colour is set for
            // each hit.
            if (hit->hasSprite) look->SetHitSprite(hit->sprite);
            look->SetColor(hit->color);
        }
    // The way back rides on the effect, so the completion holds one reference and allocates
    // nothing (a hit starts an effect).
    effect->homePool = &pools_.effects;
    // Set together with homePool: the completion asks for the owner before it follows the plain
    // pool pointer, which points into that owner's data.
    effect->homeOwner = &owner_;
    engine::Ref<Effect> self(effect);
    effect->Init(position, position, [self] {
        Effect* e = self.get();
        if (!e) return;
        // Switched off before it goes back, so a finished effect does not stay visible while it
        // waits in the pool.
        e->gameObject()->SetActive(false);
        if (e->homeOwner && e->homePool) e->homePool->Put(e);
    });
    return true;
}

// The returned marker is what the caller later gives to CloseMarker. It is null when there is no
// display or the "reloading" indicator is not a TimeIndicator.
engine::Component* SceneUnits::ShowReloadMarker(engine::Transform* over, float seconds) {
    GameUIManager* hud = Hud();
    auto* marker = hud ? dynamic_cast<TimeIndicator*>(hud->GetIndicator("reloading")) : nullptr;
    if (!marker) return nullptr;
    marker->SetTarget(over, engine::Camera::main());
    marker->SetTime(seconds);
    return marker;
}

// Accepts null, since the cast then gives null too. A marker that is already switched off is not
// closed a second time.
void SceneUnits::CloseMarker(engine::Component* marker) {
    if (auto* shown = dynamic_cast<Indicator*>(marker))
        if (shown->gameObject()->activeSelf()) shown->Close();
}

void SceneUnits::ShowCriticalMarker(engine::Vector3 position) {
    if (GameUIManager* hud = Hud())
        if (Indicator* marker = hud->GetIndicator("cri"))
            marker->SetTarget(position, engine::Camera::main());
}

void SceneUnits::CountPickedCoins(int coins) {
    // The display counts one coin a call; pickups grant a handful.
    if (GameUIManager* hud = Hud())
        for (int i = 0; i < coins; ++i) hud->ChargeCoin();
}

// Needs the game manager itself and not just the display, because the player data shown comes from
// it.
void SceneUnits::RefreshPlayerState() {
    if (!GameManager::HasInstance()) return;
    GameManager* gm = GameManager::Instance();
    if (GameUIManager* hud = gm->gameUIManager.get()) hud->UpdateState(gm->GetPlayerData());
}

void SceneUnits::OfferRepair(Character* unit) {
    if (GameUIManager* hud = Hud()) hud->RepairCharacterObj(unit);
}

}  // namespace vosk
