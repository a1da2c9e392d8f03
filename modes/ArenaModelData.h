/// One arena bot: its rank, level, name and up to seven cells (position, kind id, level).
/// The bots of GameManager::arenaBotDatas seed a new embedded arena store.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/JsonRecord.h"
#include "platform/core/ComponentType.h"

namespace vosk {

struct ArenaModelData {
    int64_t rank = 0;
    int level = 0;
    std::string name;
    std::string characterPosition1, characterPosition2, characterPosition3, characterPosition4,
        characterPosition5, characterPosition6, characterPosition7;
    int characterId1 = 0, characterId2 = 0, characterId3 = 0, characterId4 = 0, characterId5 = 0,
        characterId6 = 0, characterId7 = 0;
    int characterLevel1 = 0, characterLevel2 = 0, characterLevel3 = 0, characterLevel4 = 0,
        characterLevel5 = 0, characterLevel6 = 0, characterLevel7 = 0;
};

struct ArenaModelDatas {
    std::vector<ArenaModelData> data;
};

VOSK_JSON_RECORD(ArenaModelData, rank, level, name, characterPosition1, characterPosition2,
                 characterPosition3, characterPosition4, characterPosition5, characterPosition6,
                 characterPosition7, characterId1, characterId2, characterId3, characterId4,
                 characterId5, characterId6, characterId7, characterLevel1, characterLevel2,
                 characterLevel3, characterLevel4, characterLevel5, characterLevel6,
                 characterLevel7)
VOSK_JSON_RECORD(ArenaModelDatas, data)

}  // namespace vosk

// Read from the scene like the record it is.
template <>
struct engine::FieldTraits<vosk::ArenaModelDatas> {
    static void Read(vosk::ArenaModelDatas& v, const nlohmann::json& j, ReadContext& ctx) {
        try {
            vosk::FromJson(j, v);
        } catch (const std::exception& e) {
            if (ctx.errors) ctx.errors->push_back(std::string("arena bots: ") + e.what());
        }
    }
    static void Copy(vosk::ArenaModelDatas& dst, const vosk::ArenaModelDatas& src, CopyContext&) {
        dst = src;
    }
};
