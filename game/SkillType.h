/// Battle skills; the player's counts are keyed by member name in the stored record.
#pragma once
#include "foundation/JsonRecord.h"

namespace vosk {

enum class SkillType { NONE = 0, AIR_DROP = 1, PIG = 2, GROUND_FLAME = 3 };

template <>
struct EnumNames<SkillType> {
    static constexpr std::pair<SkillType, const char*> values[] = {
        {SkillType::NONE, "NONE"},
        {SkillType::AIR_DROP, "AIR_DROP"},
        {SkillType::PIG, "PIG"},
        {SkillType::GROUND_FLAME, "GROUND_FLAME"}};
};

}  // namespace vosk
