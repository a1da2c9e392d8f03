// Sections: set-up / the fight / the end / registration.
#include "modes/ArenaManager.h"

#include "foundation/TextManager.h"
#include "game/GameManager.h"
#include "modes/ArenaUnits.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Log.h"
#include "services/CloudManager.h"
#include "ui/GameUIManager.h"
#include "ui/PopupManager.h"
#include "units/HPObject.h"

namespace vosk {

// --- Set-up
// ---------------------------------------------------------------------------------------

void ArenaManager::Awake() {
    Singleton<ArenaManager>::Awake();
    // Only the registered manager serves; a stray copy in the scene does not.
    if (!HasInstance() || Instance() != this) return;
    units_ = std::make_unique<ArenaUnits>(*this);
    UnitScene::Install(SceneId::ARENA, units_.get());
}

void ArenaManager::OnDestroy() {
    // A stray copy never made units_, so it cannot uninstall what the registered manager
    // installed.
    if (units_) UnitScene::Uninstall(SceneId::ARENA, units_.get());
    Singleton<ArenaManager>::OnDestroy();
}

void ArenaManager::Start() {
    // If SetUp was already called with other records, those stay and the GameManager's are not
    // read.
    if (setUp_ || !GameManager::HasInstance()) return;
    GameManager* gm = GameManager::Instance();
    SetUp(gm->GetPlayerArenaData(), gm->GetEnemyArenaData());
}

// Looked up at each use and not kept. Null without a game manager or when its UI is not an
// ArenaBattleView, so callers test the result.
ArenaBattleView* ArenaManager::View() const {
    if (!GameManager::HasInstance()) return nullptr;
    return dynamic_cast<ArenaBattleView*>(GameManager::Instance()->gameUIManager.get());
}

void ArenaManager::SetUp(const PlayerArenaData& player, const PlayerArenaData& enemy) {
    setUp_ = true;
    player_ = player;
    enemy_ = enemy;
    startBattle = decided = win = false;
    // A clock or starter left from an earlier set-up would otherwise end or begin the new fight.
    StopCoroutine(clock_);
    StopCoroutine(starter_);
    // The callbacks below can be run by a unit or the display later on, so they hold this
    // reference and test it before calling in.
    engine::Ref<ArenaManager> self(this);
    auto spawn = [&](ArenaDeployManager* side, const PlayerArenaData& record) {
        if (!side) return 0;
        side->SetData(record);
        for (const engine::Ref<Character>& unit : side->GetCharacters())
            if (Character* u = unit.get())
                u->SetDeadEvent([self](Character* dead) {
                    if (self) self->DeadCharacter(dead);
                });
        return side->GetCharacterCount();
    };
    if (player_.id.empty() || enemy_.id.empty()) {
        // The scene was entered without a fight handed over: nothing to decide or to count.
        engine::Debug::LogWarning("ArenaManager: no fight was handed over");
        return;
    }
    // The totals stay fixed as the divisor for the gauges and the time-up comparison, while the
    // counts fall with each death. A missing side counts as 0 units.
    playerCharacterTotalCount = playerCharacterCount = spawn(playerDeployManager.get(), player_);
    enemyCharacterTotalCount = enemyCharacterCount = spawn(enemyDeployManager.get(), enemy_);

    if (playerCharacterTotalCount == 0 || enemyCharacterTotalCount == 0) {
        // Nothing to fight with, or nothing to fight: no side could ever reach 0 by deaths.
        engine::Debug::Log("ArenaManager: a side without units (player " +
                           std::to_string(playerCharacterTotalCount) + ", enemy " +
                           std::to_string(enemyCharacterTotalCount) + ") decides at once");
        // FinishBattle ignores calls while startBattle is false, so the flag is raised just to let
        // this one through; the units never enter battle mode and no clock runs. With both sides
        // empty the player loses, as only the player's total is tested.
        startBattle = true;
        FinishBattle(playerCharacterTotalCount > 0);
        return;
    }
    if (ArenaBattleView* view = View())
        view->ArenaBattleCountdown([self] {
            if (self) self->BattleStart();
        });
    else
        starter_ = StartCoroutine(StartNextFrame());
}

engine::Routine ArenaManager::StartNextFrame() {
    // After the cells have stood their units on their cells at the end of this frame.
    co_await engine::WaitForEndOfFrame();
    // HoldOnCell stops each unit's patrol at that same frame end, so a fight begun before it could
    // have its units halted again. The extra frame keeps the two apart.
    co_await engine::NextFrame();
    BattleStart();
}

// --- The fight ----------------------------------------------------------------------------------

void ArenaManager::BattleStart() {
    // A second call would restart the clock and lengthen the fight, and one after the decision
    // would reopen it.
    if (decided || startBattle) return;
    if (ArenaDeployManager* side = playerDeployManager.get()) side->CharactersBattleStart();
    if (ArenaDeployManager* side = enemyDeployManager.get()) side->CharactersBattleStart();
    startBattle = true;
    StopCoroutine(clock_);
    clock_ = StartCoroutine(BattleClock());
}

engine::Routine ArenaManager::BattleClock() {
    co_await engine::WaitForSeconds(battleTimeLimit);
    // Forgotten before TimeUp, because FinishBattle stops clock_ and that would be this very
    // routine, still running.
    clock_ = {};
    TimeUp();
}

// Decides by the share still alive and not by the number: 2 of 3 beats 3 of 5. The comparison is
// strict, so equal shares, such as 1 of 2 against 2 of 4, are a loss for the player.
void ArenaManager::TimeUp() {
    if (!startBattle) return;
    const float mine = Share(playerCharacterCount, playerCharacterTotalCount);
    const float theirs = Share(enemyCharacterCount, enemyCharacterTotalCount);
    engine::Debug::Log("ArenaManager: time is up with " + std::to_string(playerCharacterCount) +
                       "/" + std::to_string(playerCharacterTotalCount) + " against " +
                       std::to_string(enemyCharacterCount) + "/" +
                       std::to_string(enemyCharacterTotalCount));
    FinishBattle(mine > theirs);
}

// Runs as the dead event of the units of both sides. The side that reaches 0 first loses; if both
// last units fall together, the call that comes first decides, since FinishBattle ignores the
// second. Deaths after the decision still move the gauge but change no result.
void ArenaManager::DeadCharacter(Character* unit) {
    if (!unit) return;
    ArenaBattleView* view = View();
    if (unit->side() == HPObject::Side::PLAYER) {
        playerCharacterCount = std::max(playerCharacterCount - 1, 0);
        if (view)
            view->UpdateArenaPlayerHPGauge(Share(playerCharacterCount, playerCharacterTotalCount));
        if (playerCharacterCount == 0) FinishBattle(false);
    } else {
        enemyCharacterCount = std::max(enemyCharacterCount - 1, 0);
        if (view)
            view->UpdateArenaEnemyHPGauge(Share(enemyCharacterCount, enemyCharacterTotalCount));
        if (enemyCharacterCount == 0) FinishBattle(true);
    }
}

// --- The end ------------------------------------------------------------------------------------

void ArenaManager::FinishBattle(bool won) {
    // startBattle is the gate that lets a fight end only once. It is lowered before anything else,
    // so a later death or the clock returns here and the points, the panel and the report are not
    // given twice. decided then keeps a late countdown callback from starting the fight again.
    if (!startBattle) return;
    startBattle = false;
    decided = true;
    win = won;
    StopCoroutine(clock_);
    clock_ = {};
    GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    const int points = gm ? (won ? gm->GetArenaWinPoint() : gm->GetArenaLosePoint()) : 0;
    engine::Debug::Log("ArenaManager.FinishBattle " + std::string(won ? "win" : "lose") + " " +
                       player_.id + "//" + enemy_.id);
    // A player ranked 40 who beats rank 25 is shown 25, and is shown 40 after losing.
    if (ArenaBattleView* view = View())
        view->ArenaShowResult(won, won ? enemy_.rank : player_.rank, points);
    // The reply handler captures nothing, so it does not depend on this manager still existing
    // when it runs. A delayed reply is tested before a failed one, so its message wins if both
    // hold; otherwise a reply that did not fail leaves key null and shows nothing.
    CloudManager::Instance()->FinishFighting(won, player_, enemy_, [](const CloudFinishReply& r) {
        // The points are the game's own and already added; the ranks are the store's.
        const char* key = r.delayed                         ? "arena_result_delayed"
                          : r.status == CloudStatus::Failed ? "arena_result_not_sent"
                                                            : nullptr;
        if (key && PopupManager::HasInstance())
            PopupManager::Instance()->Message(TextManager::Get(key));
    });
    // Does not look at the reply: the game gets the result however the report to the store turns
    // out.
    if (gm) gm->ArenaResult(won);
}

// --- Registration -------------------------------------------------------------------------------

ENGINE_COMPONENT(ArenaManager, "ArenaManager", ENGINE_FIELD(ArenaManager, playerDeployManager),
                 ENGINE_FIELD(ArenaManager, enemyDeployManager),
                 ENGINE_FIELD(ArenaManager, battleTimeLimit));

}  // namespace vosk
