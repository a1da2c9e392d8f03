/// The production popup's list of timed production choices.
#pragma once
#include "town/Resource.h"

namespace vosk {

// Stand-in until the production popup is built: only its row record.
struct ProductTimeList {
    /// One choice of a timed run: `amount` units of `type`, delivered after `time` seconds.
    struct Data {
        Resource::Type type = Resource::Type::NONE;
        int amount = 0;
        int time = 0;
    };
};

}  // namespace vosk
