/// The wave battle's zombie spawner, reached through BattleManager::zombieManager (no singleton).
///
/// GameStart turns the wave-range row of the current wave into one spawn routine per zombie
/// kind: the wave lasts totalHP / HPS seconds, where totalHP sums count x health over the kinds
/// and HPS is the spawn strength interpolated over the row's waves; a kind of n zombies spawns
/// one every duration / n seconds of game time, so every kind ends with the wave. The row's
/// finishing zombies join only on its last wave. Every death of a zombie this spawner made
/// counts (except the kinds of `killSkipZombieIds`); the battle is won when the count reaches 0.
/// It also spawns single zombies: follow-ups of dying zombies, summons and the test battle's
/// picks. Before its first frame it fields the decorative zombies laid out under it.
///
/// Zombies are pooled by template name; each spawn gets the target key "Z" and a counter that
/// restarts at every battle start (see SpawnId). Main thread only.
#pragma once
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/FaceDirection.h"
#include "foundation/ObjectPooler.h"
#include "game/ZombieWaveData.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "units/Character.h"

namespace vosk {

class ZombieManager : public engine::Component {
public:
    /// One kind of the wave's schedule.
    struct SpawnPlan {
        Character::Data data;
        int count = 0;
        /// Seconds of game time between two spawns of the kind.
        float interval = 0;
        /// One of the finishing kinds of the row's last wave (not in `zombieMaxCount`).
        bool finishing = false;
    };

    // --- Settings (local coordinates of the spawner's parent) --------------------------------
    engine::Rect spawnRect;
    /// Where the kinds of `landZombies` appear.
    engine::Rect landSpawnRange;
    std::vector<int> landZombies;
    /// Kinds whose deaths do not count toward the wave.
    std::vector<int> killSkipZombieIds;
    /// Size of a decorative zombie's patrol area.
    engine::Vector2 townPatrolDistance;

    // --- State --------------------------------------------------------------------------------
    ObjectPooler<Character> zombiePooler{"Prefabs/Battle/Zombies/"};
    /// The live zombies made for the battle (in no particular order).
    std::vector<engine::Ref<Character>> currentZombies;
    std::unordered_map<std::string, engine::Ref<Character>> zombieMap;
    /// The last counter handed out; 0 at a battle's start.
    int zombieId = 0;
    /// The wave's count without its finishing zombies.
    int zombieMaxCount = 0;
    /// Zombies still to kill.
    int remainZombieCount = 0;
    std::optional<ZombieWaveData> zombieWaveData;
    int currentWave = 0;
    int currentLevel = 0;
    std::vector<engine::Coroutine> zombieCoroutine;

    // --- The battle ---------------------------------------------------------------------------
    /// Clears the field and starts the wave's spawn routines.
    virtual void GameStart();
    /// Every live zombie back to the pool, silently.
    void Init();
    /// Stops the spawn routines; the zombies on the field stay.
    void GameOver();
    /// BattleManager::Revive calls it; the schedule stays stopped.
    void Resume() {}

    /// The schedule of a row at a wave, in the order the routines start (finishing kinds first
    /// on the row's last wave); `duration` receives the wave's length in seconds. Kinds without
    /// a zombie model are left out (logged).
    std::vector<SpawnPlan> MakeSchedule(const ZombieWaveData& row, int wave, float& duration) const;
    /// The spawn strength at `wave`: the row's strengths interpolated over its waves; the first
    /// one for a range of one wave, and never 0, negative or not a number.
    static float GetHPS(const ZombieWaveData& row, int wave);

    // --- Single zombies -----------------------------------------------------------------------
    /// One zombie of that kind and level in `landSpawnRange` or `spawnRect`, facing LEFT.
    Character* SpawnZombie(const Character::Data& data);
    /// The follow-up of a dying zombie: the kind of `path` at the current wave's level, exactly
    /// at `position` (the spawner's parent's coordinates), facing `direction`.
    virtual void SpawnZombie(const std::string& path, engine::Vector3 position,
                             FaceDirection direction);
    /// The kind `id` at `level`, at a random point within `summonRange` of `position`, facing
    /// LEFT.
    Character* SummonZombie(int id, int level, engine::Vector3 position, float summonRange);

    // --- Listeners ----------------------------------------------------------------------------
    void DeadZombie(Character* zombie);
    void DeadCompleteZombie(Character* zombie);

    void Start() override;

private:
    Character* SpawnZombie(const Character::Data& zombieData, engine::Rect spawn,
                           FaceDirection direction);
    engine::Routine SpawnRoutine(Character::Data data, int count, float interval);
    void GameOverRoutines();
    void AddCurrent(Character* zombie);
    void RemoveCurrent(Character* zombie);
    engine::Transform* Parent() const;
    bool IsKillSkip(int id) const;
    void UpdateGauge() const;

    /// Place of each live zombie in `currentZombies`, for removal without a search: sorted by
    /// the zombie, kept between waves, so a spawn takes no storage.
    std::vector<std::pair<const Character*, size_t>> currentIndex_;
    std::vector<std::pair<const Character*, size_t>>::iterator FindCurrent(const Character* z);
    /// Entries of `zombieMap` taken out at deaths and wave ends, for the next spawns' keys.
    std::vector<std::unordered_map<std::string, engine::Ref<Character>>::node_type> spareKeys_;
};

}  // namespace vosk
