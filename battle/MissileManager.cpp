/*
 * Puts missiles in a pool and, apart from that, hides and forgets those in a separate list.
 */
#include "battle/MissileManager.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"

namespace vosk {

void MissileManager::AddPooler(Missile* m) {
    if (m) pooler.Put(m);
}

void MissileManager::Init() {
    // Listed missiles may be gone already, so each Ref is tested before its object is hidden.
    for (auto& m : currentMissile)
        if (m) m->gameObject()->SetActive(false);
    currentMissile.clear();
}

void MissileManager::GameOver() {
    CancelInvoke("CreateMissile");
}

ENGINE_COMPONENT(MissileManager, "MissileManager", ENGINE_FIELD(MissileManager, boundaries),
                 ENGINE_FIELD(MissileManager, termMin), ENGINE_FIELD(MissileManager, termMax));

}  // namespace vosk
