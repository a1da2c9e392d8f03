/// The production popup's list of timed production choices.
/// STAND-IN: only its row record (until the production popup is built).
#pragma once
#include "town/Resource.h"

namespace vosk {

struct ProductTimeList {
    /// One choice of a timed run: `amount` units of `type`, delivered after `time` seconds.
    struct Data {
        Resource::Type type = Resource::Type::NONE;
        int amount = 0;
        int time = 0;
    };
};

}  // namespace vosk
