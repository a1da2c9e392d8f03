/// One cell of a deploy grid (the battle deck, the arena grid), keyed "row_column".
#pragma once
#include <string>

#include "foundation/JsonRecord.h"
#include "units/DeployType.h"

namespace vosk {

struct DeployData {
    std::string id;
    int row = 0;
    int column = 0;
    DeployType type = DeployType::NONE;
    int deployId = 0;  // survivor id or owned mechanic id, by type
    // deployGo (the scene object on the cell) is set by no rule and is stored as null.

    DeployData() = default;
    /// Row and column come from a key of exactly two decimal parts; otherwise both stay 0.
    explicit DeployData(std::string key);
};

inline void WriteRecord(Json& j, const DeployData& r) {
    j = Json::object();
    VOSK_JSON_WRITE_FIELDS(id, row, column, type, deployId)
    j["deployGo"] = nullptr;
}
template <class J>
void ReadRecord(const J& j, DeployData& r) {
    VOSK_JSON_READ_FIELDS(id, row, column, type, deployId)
}

}  // namespace vosk
