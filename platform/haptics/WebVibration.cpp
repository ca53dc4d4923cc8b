// Haptics in the browser: navigator.vibrate with the pulse's pattern. Browsers without
// it (desktop Safari, iOS) or that refuse it (no user gesture yet) stay silent.
#include <emscripten/emscripten.h>

#include "platform/haptics/Vibration.h"

namespace engine::haptics {
namespace {

// clang-format off
EM_JS(void, Vibrate, (const int* ms, int count), {
    if (typeof navigator.vibrate !== "function") return;
    const pattern = [];
    for (let i = 0; i < count; ++i) pattern.push(HEAP32[(ms >> 2) + i]);
    try { navigator.vibrate(pattern.length === 1 ? pattern[0] : pattern); } catch (e) {}
});
// clang-format on

class BrowserVibration : public Backend {
  public:
    void Play(Pulse p) override { Buzz(PatternFor(p)); }
    void Play(Pattern p) override { Buzz(PatternFor(p)); }

  private:
    static void Buzz(const VibrationPattern& pattern) {
        if (pattern.count > 0) Vibrate(pattern.ms.data(), pattern.count);
    }
};

}  // namespace

std::shared_ptr<Backend> MakeBrowserVibration() {
    return std::make_shared<BrowserVibration>();
}

}  // namespace engine::haptics
