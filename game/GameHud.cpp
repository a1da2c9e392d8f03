/*
 * Looks the display up through the live game manager on each call.
 */
#include "game/GameHud.h"

#include "game/GameManager.h"
#include "ui/GameUIManager.h"

namespace vosk {

GameUIManager* Hud() {
    return GameManager::HasInstance() ? GameManager::Instance()->gameUIManager.get() : nullptr;
}

}  // namespace vosk
