// The member of DataHandler (foundation/DataHandler.h) that writes the wave record: it needs
// the record's JSON, which lives with the record above the foundation.
#include "foundation/DataHandler.h"
#include "game/WaveData.h"

namespace vosk {

void DataHandler::saveData(const WaveData& data, int wave) {
    saveWaveText(ToJson(data).dump(), wave);
}

}  // namespace vosk
