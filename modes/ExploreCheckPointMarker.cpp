/*
 * Borrows the HUD's "check_point" indicator and keeps a reference to it, so repeated Show calls
 * take just one, until Close or destruction lets it go.
 */
#include "modes/ExploreCheckPointMarker.h"

#include "game/GameManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "ui/GameUIManager.h"
#include "ui/Indicator.h"

namespace vosk {

void ExploreCheckPointMarker::Show() {
    if (indicator) return;
    GameUIManager* hud =
        GameManager::HasInstance() ? GameManager::Instance()->gameUIManager.get() : nullptr;
    if (Indicator* marker = hud ? hud->GetIndicator("check_point") : nullptr) {
        marker->SetTarget(&transform(), engine::Camera::main());
        indicator = marker;
    }
}

void ExploreCheckPointMarker::Close() {
    // An indicator already inactive is not closed again; the reference is dropped either way, so
    // Show can take another.
    if (Indicator* marker = indicator.get())
        if (marker->gameObject()->activeSelf()) marker->Close();
    indicator = {};
}

ENGINE_COMPONENT(ExploreCheckPointMarker, "ExploreCheckPointMarker");

}  // namespace vosk
