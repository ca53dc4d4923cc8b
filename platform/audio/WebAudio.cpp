#include "platform/audio/WebAudio.h"

#include <emscripten/emscripten.h>

namespace engine::audio {
namespace {

// touchend rather than touchstart: browsers count only the end of a tap as the gesture
// that may start sound.
// clang-format off
EM_JS(void, ListenForGestures, (), {
    if (Module.dropletsAudioUnlock) return;
    Module.dropletsAudioUnlock = true;
    const resume = function() {
        if (typeof AL === "undefined" || !AL.contexts) return;
        for (const id in AL.contexts) {
            const ctx = AL.contexts[id] && AL.contexts[id].audioCtx;
            if (ctx && ctx.state !== "running") ctx.resume().catch(function(){});
        }
    };
    [ "touchend", "pointerup", "mousedown", "keydown" ].forEach(
        function(type) { document.addEventListener(type, resume, true); });
});
// clang-format on

}  // namespace

void ResumeAudioOnGesture() {
    ListenForGestures();
}

}  // namespace engine::audio
