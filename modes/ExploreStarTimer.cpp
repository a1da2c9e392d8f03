/*
 * Counts the star windows down through an index derived from the stars left, so Start has to set
 * both before the first Tick.
 */
#include "modes/ExploreStarTimer.h"

namespace vosk {

void ExploreStarTimer::Start(const std::vector<int>& windows, bool developerRun) {
    for (int i = 0; i < maxStarCount; ++i)
        currentExploreRemainTime[i] =
            developerRun ? 600 : (i < static_cast<int>(windows.size()) ? windows[i] : 0);
    starCount = maxStarCount;
    flowTime = 0;
    startWarning = false;
    startWarningTime = 0;
}

ExploreStarTimer::Step ExploreStarTimer::Tick() {
    // Stars 3, 2 and 1 map to windows 0, 1 and 2; Tick never lowers starCount below 1, which keeps
    // the index in range.
    int& window = currentExploreRemainTime[maxStarCount - starCount];
    if (window > 0) --window;
    ++flowTime;
    Step shown{window, starCount, Warning::NONE};
    if (window >= 1) return shown;
    if (startWarning) {
        if (++startWarningTime > warningTerm - 1) {
            startWarningTime = 0;
            shown.warning = Warning::FLASH;
        }
    } else if (starCount == 1) {
        startWarningTime = 0;
        startWarning = true;
        shown.warning = Warning::START;
    } else {
        --starCount;
    }
    return shown;
}

}  // namespace vosk
