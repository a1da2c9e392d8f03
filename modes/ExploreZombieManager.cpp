/*
 * Fills the explore map with zombies at set-up and adds more during the run. Units already placed
 * in the scene are set up directly; the others pass through one private spawn step that prepares a
 * pooled unit. Init has to run first, since it takes the level that later spawns by path and traps
 * use for their data. When a spawned unit dies, its dead event brings it back here to be counted
 * and pooled.
 */
#include "modes/ExploreZombieManager.h"

#include <charconv>

#include "battle/SpawnId.h"
#include "foundation/RandomPick.h"
#include "game/GameManager.h"
#include "game/TutorialManager.h"
#include "modes/ExploreManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "ui/hud/Widgets.h"

namespace vosk {

namespace {

using hud::Game;

// The whole name must be a number: "12" gives 12, while an empty name, "12a" or a number too large
// for int gives nullopt. The test of the end pointer is what rejects "12a".
std::optional<int> GroupId(const std::string& name) {
    int id = 0;
    auto r = std::from_chars(name.data(), name.data() + name.size(), id);
    if (r.ec != std::errc() || r.ptr != name.data() + name.size()) return std::nullopt;
    return id;
}

}  // namespace

void ExploreZombieManager::Init() {
    for (auto& z : currentZombies)
        if (Character* c = z.get()) {
            c->gameObject()->SetActive(false);
            zombiePooler.Put(c);
        }
    currentZombies.clear();
    checkZombieId = 0;
    // Must be set before the first use of dataOf below, which reads level at each call.
    level = ExploreManager::HasInstance() ? ExploreManager::Instance()->exploreData.zombieLevel : 1;
    triggerSpawnZombies.clear();
    GameManager* gm = Game();
    auto dataOf = [&](const std::string& name) {
        return gm ? gm->GetZombieData(name, level) : std::nullopt;
    };
    if (engine::GameObject* groups = spawnZombieParent.get()) {
        for (engine::Transform* g : groups->transform().children()) {
            std::optional<int> id = GroupId(g->gameObject()->name());
            if (!id) {
                engine::Debug::LogWarning("Explore: zombie group '" + g->gameObject()->name() +
                                          "' is not named by a number; skipped");
                continue;
            }
            for (engine::Transform* child : g->children()) {
                // The child's name is the key to its zombie data; a name without data is passed
                // over silently.
                std::optional<Character::Data> data = dataOf(child->gameObject()->name());
                if (!data) continue;
                if (Character* unit = child->gameObject()->GetComponent<Character>()) {
                    unit->SetNightMode(true, nullptr);
                    unit->SetCharacterData(*data);
                    unit->Init();
                    currentZombies.push_back(unit);
                } else if (Character* z = Spawn(*data, child->position(), true)) {
                    z->transform().SetParent(child);
                    currentZombies.push_back(z);
                }
            }
            // The group is hidden once its units are set up, and is kept by number for the
            // triggers. If two groups had the same number, the map would hold just the last.
            g->gameObject()->SetActive(false);
            triggerSpawnZombies[*id] = g->gameObject();
        }
    }
    // These children are markers too, but their zombies get the manager's parent and stay active
    // from the start.
    for (engine::Transform* child : gameObject()->transform().children())
        if (std::optional<Character::Data> data = dataOf(child->gameObject()->name()))
            if (Character* z = Spawn(*data, child->position(), true)) currentZombies.push_back(z);
    if (engine::GameObject* starts = startZombieParent.get())
        for (engine::Transform* child : starts->transform().children()) {
            Character* unit = child->gameObject()->GetComponent<Character>();
            std::optional<Character::Data> data = dataOf(child->gameObject()->name());
            if (!unit || !data) continue;
            unit->SetNightMode(true, nullptr);
            unit->SetCharacterData(*data);
            unit->Init();
            currentZombies.push_back(unit);
        }
}

Character* ExploreZombieManager::SpawnZombie(const Character::Data& zombieData,
                                             engine::Vector3 position) {
    return Spawn(zombieData, position, true);
}

Character* ExploreZombieManager::SpawnZombie(const Character::Data& zombieData, engine::Rect rect) {
    engine::Vector2 at = RandomPick::GetRandomPosition(rect);
    return Spawn(zombieData, {at.x, at.y, 0}, true);
}

Character* ExploreZombieManager::SpawnZombie(const std::string& path, engine::Vector3 position) {
    GameManager* gm = Game();
    std::optional<Character::Data> data = gm ? gm->GetZombieData(path, level) : std::nullopt;
    if (!data) {
        engine::Debug::LogError("Explore: no zombie model '" + path + "'");
        return nullptr;
    }
    return Spawn(*data, position, true);
}

void ExploreZombieManager::SpawnZombie(const std::string& path, engine::Vector3 position,
                                       FaceDirection direction) {
    // Spawn has already drawn a random direction and run Init, so the wanted direction is written
    // over it and Init runs again.
    if (Character* z = SpawnZombie(path, position)) {
        z->direction = direction;
        z->Init();
    }
}

// Init comes last, after the drops, id, data and direction are set, so that it does not start from
// values of the unit's last use. The result is nullptr when the pool gives no unit for the path.
Character* ExploreZombieManager::Spawn(const Character::Data& zombieData, engine::Vector3 position,
                                       bool coins) {
    engine::Transform* parent = gameObject()->transform().parent();
    Character* zombie = zombiePooler.Get(zombieData.modelData.path, parent);
    if (!zombie) return nullptr;
    zombie->transform().SetPosition(position);
    // A pooled unit keeps the listeners of its last use.
    zombie->RemoveDeadEvents();
    engine::Ref<ExploreZombieManager> self(this);
    zombie->SetDeadCompleteEvent([self](Character* z) {
        if (self) self->DeadZombie(z);
    });
    zombie->gameObject()->SetActive(true);
    // The area is centred on the spawn point: at (10, 5) with the default distance of 3 by 3, its
    // corner is (8.5, 3.5).
    zombie->SetPatrolArea({position.x - patrolDistance.x / 2, position.y - patrolDistance.y / 2,
                           patrolDistance.x, patrolDistance.y});
    std::vector<std::string> drops;
    if (coins)
        for (int i = 0; i < zombieData.modelData.coin; ++i) drops.push_back("coin_explore");
    ExploreManager* run = ExploreManager::HasInstance() ? ExploreManager::Instance() : nullptr;
    // The draw is 0 to 99, so a rate of 30 passes on 0 to 29, a rate of 0 never and a rate of 100
    // always.
    if (run && RandomPick::RandomRange(0, 100) < run->dropRateDarkness) drops.push_back("darkness");
    if (run && !TutorialManager::Instance()->isTutorial &&
        RandomPick::RandomRange(0, 100) < run->dropRateConfuse)
        drops.push_back("confuse");
    zombie->SetDropItems(std::move(drops));
    // Raised before use, so the first id after Init is made from 1.
    ++checkZombieId;
    // Prefixed like the battle's keys: a zombie "101" would collide with survivor 101.
    zombie->SetID(SpawnId::Make(SpawnId::kZombie, checkZombieId));
    zombie->SetLayer(false);
    zombie->SetNightMode(true, nullptr);
    zombie->SetCharacterData(zombieData);
    zombie->direction =
        RandomPick::RandomRange(0, 2) == 0 ? FaceDirection::RIGHT : FaceDirection::LEFT;
    zombie->Init();
    return zombie;
}

void ExploreZombieManager::DeadZombie(Character* zombie) {
    GameManager* gm = Game();
    // The run hears of the kill only with EXPLORE_SKILL on; the game's own count below does not
    // depend on it.
    if (gm && gm->EXPLORE_SKILL && ExploreManager::HasInstance())
        ExploreManager::Instance()->KillZombie();
    // Read before Put, because the pool may hand the unit out again afterwards. A missing unit or
    // row gives 0, which is still counted below, while 211 is not.
    const int kind = zombie && zombie->GetData() ? zombie->GetData()->id : 0;
    if (zombie) zombiePooler.Put(zombie);
    if (kind != 211 && gm) gm->KilledZombie();
}

void ExploreZombieManager::Trap(int zombieId, engine::Vector3 position,
                                engine::Vector3 positionRange, int amount) {
    if (amount <= 0) return;
    GameManager* gm = Game();
    for (int i = 0; i < amount; ++i) {
        std::optional<Character::Data> data =
            gm ? gm->GetZombieData(zombieId, level) : std::nullopt;
        // Every unit of the trap has the same kind and level, so a failed lookup ends the loop
        // with one log entry instead of one per unit.
        if (!data) {
            engine::Debug::LogError("Explore: no zombie model " + std::to_string(zombieId));
            return;
        }
        engine::Vector3 at = position;
        // positionRange is the full size, not a radius: a width of 4 at x 10 gives x from 8 to 12.
        at.x += RandomPick::RandomRange(-positionRange.x / 2, positionRange.x / 2);
        at.y += RandomPick::RandomRange(-positionRange.y / 2, positionRange.y / 2);
        Spawn(*data, at, true);
    }
}

void ExploreZombieManager::SummonZombie(int id, int summonLevel, engine::Vector3 position,
                                        float range) {
    GameManager* gm = Game();
    std::optional<Character::Data> data = gm ? gm->GetZombieData(id, summonLevel) : std::nullopt;
    if (!data) {
        engine::Debug::LogError("Explore: no zombie model " + std::to_string(id));
        return;
    }
    // Here range is half a side: position (10, 5) with range 2 gives the square from (8, 3) to
    // (12, 7). The data comes from summonLevel, not from the manager's own level.
    SpawnZombie(*data, engine::Rect(position.x - range, position.y - range, 2 * range, 2 * range));
}

void ExploreZombieManager::TriggerSpawnZombie(int idx) {
    auto it = triggerSpawnZombies.find(idx);
    // An unknown number, or a group that no longer exists, is ignored.
    if (it != triggerSpawnZombies.end() && it->second) it->second->SetActive(true);
}

void ExploreZombieManager::AllTriggerSpawn() {
    for (auto& [id, group] : triggerSpawnZombies)
        if (group) group->SetActive(true);
}

void ExploreZombieManager::StartWarningZombie(int warningLevel, float minTime, float maxTime) {
    // Stopping the earlier routine keeps repeated calls from running two side by side.
    StopCoroutine(warning_);
    warning_ = StartCoroutine(CreateWarningZombie(warningLevel, minTime, maxTime));
}

// Waits before each spawn, the first included, and has no time limit. It ends when no kinds are
// set, the run is gone, the crew is empty or its single member is inactive. These are tested after
// the wait, since the run can change meanwhile.
engine::Routine ExploreZombieManager::CreateWarningZombie(int warningLevel, float minTime,
                                                          float maxTime) {
    for (;;) {
        co_await engine::WaitForSeconds(RandomPick::RandomRange(minTime, maxTime));
        if (warningZombieIds.empty() || !ExploreManager::HasInstance()) co_return;
        int kind =
            warningZombieIds[RandomPick::RandomRange(0, static_cast<int>(warningZombieIds.size()))];
        GameManager* gm = Game();
        // A kind without data at this level spawns nothing, and the loop goes on to its next wait.
        std::optional<Character::Data> data =
            gm ? gm->GetZombieData(kind, warningLevel) : std::nullopt;
        std::vector<Character*> members = ExploreManager::Instance()->GetCharacters();
        if (members.empty()) co_return;
        if (members.size() == 1 && !members[0]->gameObject()->activeSelf()) co_return;
        Character* target =
            members.size() == 1
                ? members[0]
                : members[RandomPick::RandomRange(0, static_cast<int>(members.size()))];
        // A warning zombie drops no coins; its kind's row stays as loaded.
        if (data) Spawn(*data, target->transform().position(), false);
    }
}

ENGINE_COMPONENT(ExploreZombieManager, "ExploreZombieManager",
                 ENGINE_FIELD(ExploreZombieManager, spawnZombieParent),
                 ENGINE_FIELD(ExploreZombieManager, startZombieParent),
                 ENGINE_FIELD(ExploreZombieManager, patrolDistance),
                 ENGINE_FIELD(ExploreZombieManager, warningZombieIds));

}  // namespace vosk
