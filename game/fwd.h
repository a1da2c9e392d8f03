/// The game layer's classes by name, for headers that only point at them or pass them on.
#pragma once

namespace vosk {

struct BedData;
class CharacterManager;
struct DeployData;
struct EnemySpawnData;
struct GameData;
class GameManager;
struct PlayerData;
struct Quest;
class QuestManager;
class SaveManager;
class TutorialManager;
struct WaveData;
struct ZombieWaveData;

}  // namespace vosk
