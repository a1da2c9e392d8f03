/// One hospital bed, in bed order.
#pragma once
#include <cstdint>

#include "foundation/JsonRecord.h"

namespace vosk {

struct BedData {
    int id = 0;           // index in PlayerData::bedDatas
    int characterId = 0;  // 0: free
    int64_t startTime = 0;
};

VOSK_JSON_RECORD(BedData, id, characterId, startTime)

}  // namespace vosk
