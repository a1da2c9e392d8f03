/*
 * Records a wave as a list of zombie ids with their times and saves it under the current wave.
 * StartRecording resets everything and starts the Recording routine, which holds the clock at zero
 * until AddZombie stores the first entry. After that the clock runs by frame time while
 * `isRecording` is set. Pausing and resuming keep the clock and the data.
 */
#include "battle/ReplayManager.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "foundation/DataHandler.h"
#include "game/GameManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace vosk {

namespace {

/// "1.23", "1.2", "1": the clock as the test display shows it.
std::string HundredthsText(float seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(seconds));
    std::string text = buf;
    while (!text.empty() && text.back() == '0') text.pop_back();
    // Stripping zeros stops at the point, so 10.00 becomes "10." and then "10"; the zero of the
    // ten stays.
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

void ReplayManager::Awake() {
    Singleton<ReplayManager>::Awake();
    // Only the instance the singleton settled on is kept across scene loads.
    if (HasInstance() && Instance() == this) engine::DontDestroyOnLoad(gameObject());
}

float ReplayManager::CutToHundredths(float seconds) {
    // Cuts rather than rounds: 1.239 gives 1.23, so a time is not shown ahead of the clock.
    return std::floor(seconds * 100.f) / 100.f;
}

void ReplayManager::StartRecording() {
    currentZombies.clear();
    recordingData = WaveData{};
    hasRecordingData = true;
    replayTime.currentTime = 0;
    // Set before the routine starts, because its loops end once the flag is off.
    isRecording = true;
    recordingCoroutine = StartCoroutine(Recording());
}

void ReplayManager::AddZombie(int id) {
    recordingData.waveData.push_back({CutToHundredths(replayTime.currentTime), id});
    // A plain search keeps the kinds in the order they first appeared, which is also the order on
    // the display.
    auto it = currentZombies.begin();
    while (it != currentZombies.end() && it->first != id) ++it;
    if (it == currentZombies.end())
        currentZombies.emplace_back(id, 1);
    else
        ++it->second;
    std::string text;
    for (const auto& [kind, count] : currentZombies)
        text += "\n" + std::to_string(kind) + " : " + std::to_string(count);
    if (engine::Text* t = zombieCount.get()) t->SetText(text);
}

void ReplayManager::StopRecording() {
    // A second call finds the flag off and neither saves nor clears the wave again.
    if (!isRecording) return;
    isRecording = false;
    StopCoroutine(recordingCoroutine);
    GameManager* gm = GameManager::Instance();
    DataHandler::saveData(recordingData, gm->GetCurrentWave());
    gm->ClearWave();
}

void ReplayManager::PauseRecording() {
    isRecording = false;
    StopCoroutine(recordingCoroutine);
}

void ReplayManager::ResumeRecording() {
    isRecording = true;
    // The new routine skips the wait for a first zombie if one is already recorded, and goes on
    // from the stored time.
    recordingCoroutine = StartCoroutine(Recording());
}

void ReplayManager::CancelRecording() {
    recordingData = WaveData{};
    hasRecordingData = false;
    // The routine is not stopped here; it sees the flag after its current wait and ends by itself.
    isRecording = false;
}

engine::Routine ReplayManager::Recording() {
    while (recordingData.waveData.empty()) {
        co_await engine::WaitForEndOfFrame{};
        if (!isRecording) co_return;
    }
    while (isRecording) {
        co_await engine::WaitForEndOfFrame{};
        replayTime.currentTime += engine::Time::deltaTime();
        if (engine::Text* t = timeText.get())
            t->SetText(HundredthsText(CutToHundredths(replayTime.currentTime)));
    }
}

ENGINE_COMPONENT(ReplayManager, "ReplayManager", ENGINE_FIELD(ReplayManager, timeText),
                 ENGINE_FIELD(ReplayManager, zombieCount));

}  // namespace vosk
