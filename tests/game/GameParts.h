// The game manager's parts wired to one another as the manager wires them, on a host component
// of their own, so each part is tested without a game manager.
#pragma once
#include "game/Construction.h"
#include "game/GameFlags.h"
#include "game/NetworkClock.h"
#include "game/Promotions.h"
#include "game/RecordKeeper.h"
#include "game/RemoteSettings.h"
#include "game/SceneFlow.h"
#include "game/ScreenLog.h"
#include "game/Wallet.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "ui/GameUIManager.h"

namespace vosk::test {

/// Runs the parts' routines; kept across scene loads, as the game manager is.
struct PartsHost : engine::Component {
    static PartsHost& Make() {
        engine::GameObject* go = engine::GameObject::Create("Parts");
        engine::DontDestroyOnLoad(go);
        return *go->AddComponent<PartsHost>();
    }
};

struct GameParts {
    explicit GameParts(engine::Component& host) : host(host) {}
    GameParts(const GameParts&) = delete;

    engine::Component& host;
    GameFlags flags;
    engine::Ref<GameUIManager> hud;
    Promotions promotions;
    ScreenLog log{[this] { return hud.get(); }, flags};
    RecordKeeper records{flags, log, promotions, &host};
    RemoteSettings remote{host, flags, promotions};
    SceneFlow scenes{host, [this] { return hud.get(); }, flags, records, promotions, remote};
    NetworkClock clock{host, flags, scenes, promotions};
    Wallet wallet{records, scenes, [this] { return hud.get(); }};
    Construction construction{records, wallet, promotions, [this] { return hud.get(); }};
};

}  // namespace vosk::test
