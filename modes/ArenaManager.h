/// The controller of the arena scene: one automatic fight between the two records the lobby
/// handed to GameManager::StartArenaFight, the player's on the left and the opponent's on the
/// right. Each side spawns a unit per stored cell; after the display's countdown both sides
/// fight on their own; the first side to lose its last unit decides the fight, once. The result
/// goes to the display, to the store (CloudManager::FinishFighting with the claimed fight) and
/// to the player's arena points (GameManager::ArenaResult).
///
/// Two rules close fights that could never end: a side that spawns no unit loses at once (a
/// record without cells can come from the store), and a fight still undecided after
/// `battleTimeLimit` seconds goes to the side with the larger share of its units alive, the
/// opponent on a tie. Main thread only.
#pragma once
#include <memory>

#include "battle/Effect.h"
#include "foundation/ObjectPooler.h"
#include "foundation/Singleton.h"
#include "modes/ArenaBattleView.h"
#include "modes/ArenaDeployManager.h"
#include "modes/PlayerArenaData.h"
#include "platform/core/Routine.h"
#include "units/Projectile.h"
#include "units/UnitScene.h"

namespace vosk {

class ArenaManager : public Singleton<ArenaManager> {
public:
    /// Serves the fight's units (UnitScene) from here on, until destroyed.
    void Awake() override;
    /// The scene start: the fight of GameManager's two records, unless one was set up already.
    void Start() override;
    void OnDestroy() override;

    /// Both sides from the records, their counts, then the countdown (without a display the
    /// fight starts on the next frame). A side without units decides the fight at once; records
    /// without ids (no fight handed over) start nothing.
    void SetUp(const PlayerArenaData& player, const PlayerArenaData& enemy);
    /// The end of the countdown: every unit fights, the clock runs.
    void BattleStart();
    /// The dead listener of every arena unit.
    void DeadCharacter(Character* unit);
    /// Decides the fight; only the first call after the start counts.
    void FinishBattle(bool win);

    // --- Settings -------------------------------------------------------------------------------
    engine::Ref<ArenaDeployManager> playerDeployManager;
    engine::Ref<ArenaDeployManager> enemyDeployManager;
    /// Seconds of fighting before the shares of units alive decide. Well inside the store's
    /// fight lock (CloudManager::fightTimeLimit), counted from before the countdown, so that a
    /// win in time still exchanges the ranks.
    float battleTimeLimit = 45;

    // --- State ----------------------------------------------------------------------------------
    int playerCharacterTotalCount = 0, playerCharacterCount = 0;
    int enemyCharacterTotalCount = 0, enemyCharacterCount = 0;
    /// From the end of the countdown until the fight is decided.
    bool startBattle = false;
    /// The fight has been decided; `win` holds how.
    bool decided = false;
    bool win = false;

    /// One-shot effects, placed under the manager's own object.
    ObjectPooler<Effect> effectPooler{"Prefabs/Battle/Effect/"};
    /// Projectiles fired in the fight, placed under the manager's own object.
    ObjectPooler<Projectile> projectilePooler{"Prefabs/Battle/Projectile/"};

private:
    ArenaBattleView* View() const;
    engine::Routine StartNextFrame();
    engine::Routine BattleClock();
    /// The limit has passed with both sides standing.
    void TimeUp();
    static float Share(int alive, int total) {
        return total > 0 ? static_cast<float>(alive) / static_cast<float>(total) : 0.f;
    }

    std::unique_ptr<UnitScene> units_;
    bool setUp_ = false;
    /// The fight's records as they stood when it began: the result shows these ranks, not the
    /// exchange's.
    PlayerArenaData player_, enemy_;
    engine::Coroutine clock_, starter_;
};

}  // namespace vosk
