/// The explore run's three star windows: one step per second of the run takes a second off the
/// current window; an empty window drops a star, down to one, and the last one starts the
/// warning phase, which flashes again every five steps. The run never ends by time.
#pragma once
#include <array>
#include <vector>

namespace vosk {

class ExploreStarTimer {
public:
    static constexpr int maxStarCount = 3;
    /// Seconds between two warning flashes.
    static constexpr int warningTerm = 5;

    enum class Warning { NONE, START, FLASH };
    /// What one step shows: the current window's seconds with the stars held before any drop
    /// of that step, and whether the warning starts or flashes again.
    struct Step {
        int remain = 0;
        int star = 0;
        Warning warning = Warning::NONE;
    };

    /// The first three entries of `windows` (missing ones are 0), or 600 s each for a
    /// developer run; three stars.
    void Start(const std::vector<int>& windows, bool developerRun);
    /// One second of the run.
    Step Tick();
    /// The current window's seconds left.
    int Remain() const { return currentExploreRemainTime[maxStarCount - starCount]; }

    std::array<int, maxStarCount> currentExploreRemainTime{};
    int starCount = maxStarCount;
    /// Seconds counted since the crew left the truck: the run's clear time.
    int flowTime = 0;
    bool startWarning = false;
    int startWarningTime = 0;
};

}  // namespace vosk
