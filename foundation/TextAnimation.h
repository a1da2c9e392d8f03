/// Routines that write a label's text over time. Main thread only.
#pragma once
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class Text;
}

namespace vosk {

struct TextAnimation {
    /// Shows `target` line by line, one line every `delay` seconds of game time.
    static engine::Routine TextLineAni(engine::Ref<engine::Text> label, float delay,
                                       std::string target);
    /// Counts the label up towards `target` over `duration` ("{0:n0}"), one step every
    /// `delay`; too small a target flickers random digits. The caller sets the final text.
    static engine::Routine TextNumberAni(engine::Ref<engine::Text> label, float duration,
                                         float delay, int target);
};

}  // namespace vosk
