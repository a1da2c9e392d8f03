/// A timed spawn list: the wave files and the recorded waves of test battles.
#pragma once
#include <vector>

#include "foundation/JsonRecord.h"

namespace vosk {

struct EnemySpawnData {
    float time = 0;  // seconds from the battle's start
    int enemyId = 0;
};

struct WaveData {
    int bonusCoin = 0;
    int bonusExp = 0;
    std::vector<EnemySpawnData> waveData;
};

VOSK_JSON_RECORD(EnemySpawnData, time, enemyId)
VOSK_JSON_RECORD(WaveData, bonusCoin, bonusExp, waveData)

}  // namespace vosk
