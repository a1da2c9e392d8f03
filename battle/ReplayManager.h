/// The test-battle wave recorder: every zombie kind the tester picks is recorded with the game
/// time since the first pick, and the recording is written as a wave file when the test battle
/// is lost or abandoned or the pause is opened, after which the wave counts as cleared. It lives
/// only where the scene data places it; callers ask whether it exists.
#pragma once
#include <map>
#include <vector>

#include "foundation/Singleton.h"
#include "game/WaveData.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class Text;
}

namespace vosk {

class ReplayManager : public Singleton<ReplayManager> {
public:
    struct ReplayCurrentTime {
        float currentTime = 0;
    };

    void Awake() override;

    /// A new empty recording and clock; the clock runs from the first pick.
    virtual void StartRecording();
    /// Appends a spawn of `id` at the clock cut to hundredths and counts it.
    virtual void AddZombie(int id);
    /// Ends a recording: writes it as the current wave's file, then records the wave as
    /// cleared. Nothing when no recording runs, so a recorder outside a test battle never
    /// clears a wave.
    virtual void StopRecording();
    void PauseRecording();
    void ResumeRecording();
    void CancelRecording();

    /// The recorded time of a clock value: cut (not rounded) to hundredths.
    static float CutToHundredths(float seconds);

    // Settings.
    engine::Ref<engine::Text> timeText, zombieCount;

    // State.
    bool isRecording = false;
    ReplayCurrentTime replayTime;
    WaveData recordingData;
    bool hasRecordingData = true;
    engine::Coroutine recordingCoroutine;
    /// Zombies recorded since the start, per model id in order of first recording.
    std::vector<std::pair<int, int>> currentZombies;

private:
    engine::Routine Recording();
};

}  // namespace vosk
