#pragma once
// Frame time: the values game code reads (delta time, fixed step, frame count); the
// engine's GameClock advances them once per frame.
// Game time = real time x time scale; time scale 0 holds physics, timed waits and tweens.
#include <cstdint>

namespace engine {

struct FrameTime {
    float delta = 0;  // scaled, clamped to maxDelta
    float realDelta = 0;
    double time = 0;  // game seconds since start
    double realTime = 0;
    double realSinceStart = 0;
    float timeScale = 1;
    float stepDelta = 1.0f / 60.0f;
    float maxDelta = 1.0f / 3.0f;
    int maxFixedStepsPerFrame = 8;
    int fixedStepsThisFrame = 0;   // how many ran in the current frame
    double fixedStepsSeconds = 0;  // their wall time together
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

/// Slack on timed waits and delays, so that 60 frames of 1/60 s make a full second.
inline constexpr double kTimeEpsilon = 1e-6;

// Shorthands for game code: they read and set Engine::Current()'s time.
namespace Time {
float delta();
float realDelta();
double time();
double realTime();
float timeScale();
/// Negative scales count as 0.
void SetTimeScale(float s);
std::int64_t frameCount();
float stepDelta();
}  // namespace Time

}  // namespace engine
