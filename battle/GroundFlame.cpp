/*
 * Runs a coroutine that waits `flameDelay` seconds `flameNum` times and then ends, without any
 * wait when the count is 0 or less.
 */
#include "battle/GroundFlame.h"

#include "platform/core/ComponentType.h"

namespace vosk {

void GroundFlame::StartFlame() {
    StartCoroutine(Flames());
}

engine::Routine GroundFlame::Flames() {
    for (int i = 0; i < flameNum; ++i) co_await engine::WaitForSeconds(flameDelay);
}

ENGINE_COMPONENT(GroundFlame, "GroundFlame", ENGINE_FIELD(GroundFlame, spawnArea),
                 ENGINE_FIELD(GroundFlame, flameNum), ENGINE_FIELD(GroundFlame, flameDelay));

}  // namespace vosk
