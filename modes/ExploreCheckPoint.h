/// Kinds of explore check points and drop rows. Data only for now.
#pragma once

namespace vosk {

struct ExploreCheckPoint {
    enum class Type {
        NONE = 0,
        CHARACTER = 1,
        CHARACTER_ITEM = 2,
        COIN = 3,
        TRAP = 4,
        RESOURCE = 5
    };
};

}  // namespace vosk
