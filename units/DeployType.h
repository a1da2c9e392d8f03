/// What stands on a deploy cell: nothing, a survivor or a mechanic. Stored as its number.
#pragma once
#include "foundation/JsonRecord.h"

namespace vosk {

enum class DeployType { NONE = 0, CHARACTER = 1, MECHANIC = 2 };
template <>
struct EnumMembers<DeployType> {
    static constexpr DeployType values[] = {DeployType::NONE, DeployType::CHARACTER,
                                            DeployType::MECHANIC};
};

}  // namespace vosk
