/*
 * Forwards each shorthand to the FrameTime of Engine::Current(), so every call works on live
 * values and needs a current engine on the calling thread.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace engine {

namespace Time {
float delta() {
    return Engine::Current().time().delta;
}
float realDelta() {
    return Engine::Current().time().realDelta;
}
double time() {
    return Engine::Current().time().time;
}
double realTime() {
    return Engine::Current().time().realTime;
}
float timeScale() {
    return Engine::Current().time().timeScale;
}
// Changes the scale alone; the delta already worked out for this frame stays as it is.
void SetTimeScale(float s) {
    Engine::Current().time().timeScale = s < 0 ? 0 : s;
}
std::int64_t frameCount() {
    return Engine::Current().time().frameCount;
}
float stepDelta() {
    return Engine::Current().time().stepDelta;
}
}  // namespace Time

}  // namespace engine
