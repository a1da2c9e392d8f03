/// Frame time of the current runtime. Scaled values follow `timeScale` (0 pauses them); real time
/// is the runtime's clock, which tests drive virtually through Runtime::Step.
#pragma once

namespace engine {

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    double time = 0;          // scaled seconds since start
    double unscaledTime = 0;  // real seconds since start, counted by frames
    double realtimeSinceStartup = 0;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double fixedTime = 0;
    int frameCount = 0;
    bool inFixedStep = false;
};

namespace Time {
TimeState& State();
/// Scaled delta of this frame (the fixed step inside FixedUpdate).
inline float deltaTime() {
    return State().inFixedStep ? State().fixedDeltaTime : State().deltaTime;
}
inline float unscaledDeltaTime() {
    return State().unscaledDeltaTime;
}
inline float timeScale() {
    return State().timeScale;
}
void SetTimeScale(float s);
inline float time() {
    return static_cast<float>(State().time);
}
inline float unscaledTime() {
    return static_cast<float>(State().unscaledTime);
}
inline float realtimeSinceStartup() {
    return static_cast<float>(State().realtimeSinceStartup);
}
inline float fixedDeltaTime() {
    return State().fixedDeltaTime;
}
inline int frameCount() {
    return State().frameCount;
}
}  // namespace Time

}  // namespace engine
