/// The radial timer marker (template "reloading"): a picture's fill grows from empty toward full
/// over a number of seconds of game time while something is being done to an object (a reload,
/// an explore pickup). It stays, just under full, until its owner closes it. Main thread only.
#pragma once
#include "ui/Indicator.h"

namespace engine {
class Image;
}  // namespace engine

namespace vosk {

class TimeIndicator : public Indicator {
public:
    /// Starts the fill over `seconds` (a fill under way starts over); 0 or less fills nothing.
    void SetTime(float seconds);

    // --- Settings -------------------------------------------------------------------------------
    engine::Ref<engine::Image> timeImage;

private:
    engine::Routine Fill(float seconds);
    engine::Coroutine fill_;
};

}  // namespace vosk
