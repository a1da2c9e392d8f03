/// The heads-up display the game manager holds, for parts that reach it from anywhere.
#pragma once

namespace vosk {

class GameUIManager;

/// The loaded display, or null before the game manager or its display exists (tests, the title).
GameUIManager* Hud();

}  // namespace vosk
