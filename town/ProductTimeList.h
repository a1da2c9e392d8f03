/// The production popup's record of one timed batch choice: `amount` units of `type`,
/// delivered after `time` seconds.
#pragma once
#include "town/Resource.h"

namespace vosk {

struct ProductTimeList {
    struct Data {
        Resource::Type type = Resource::Type::NONE;
        int amount = 0;
        int time = 0;
    };
};

}  // namespace vosk
