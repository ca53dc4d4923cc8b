/*
 * Measures the time between successive Advance calls and turns it into the frame's scaled and
 * unscaled values; the free functions read and set those values through the current engine.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace engine {

GameClock::GameClock() : start_(std::chrono::steady_clock::now()), last_(start_) {}

void GameClock::Advance(double fixedDt) {
    const auto now = std::chrono::steady_clock::now();
    // The first frame measures zero, so the time between construction and the first Advance does
    // not show up as a jump.
    double real = firstFrame_ ? 0.0 : std::chrono::duration<double>(now - last_).count();
    if (fixedDt > 0) real = fixedDt;
    firstFrame_ = false;
    last_ = now;
    time_.unscaledDeltaTime = static_cast<float>(real);
    // The clamp comes before the scale: with the default maximum, a real 0.5 s at scale 2 gives
    // 1/3 * 2, about 0.667 s.
    time_.deltaTime =
        static_cast<float>(std::min<double>(real, time_.maximumDeltaTime) * time_.timeScale);
    time_.time += time_.deltaTime;
    time_.unscaledTime += real;
    time_.realtimeSinceStartup =
        fixedDt > 0 ? time_.unscaledTime : std::chrono::duration<double>(now - start_).count();
    ++time_.frameCount;
}

namespace Time {
float deltaTime() {
    return Engine::Current().time().deltaTime;
}
float unscaledDeltaTime() {
    return Engine::Current().time().unscaledDeltaTime;
}
double time() {
    return Engine::Current().time().time;
}
double unscaledTime() {
    return Engine::Current().time().unscaledTime;
}
float timeScale() {
    return Engine::Current().time().timeScale;
}
void SetTimeScale(float s) {
    Engine::Current().time().timeScale = s < 0 ? 0 : s;
}
std::int64_t frameCount() {
    return Engine::Current().time().frameCount;
}
float fixedDeltaTime() {
    return Engine::Current().time().fixedDeltaTime;
}
}  // namespace Time

}  // namespace engine
