// Every component type the scene files may name, registered once at start-up.
#include "app/App.h"
#include "app/audio/AudioTypes.h"
#include "app/fx/FxTypes.h"
#include "app/play/PlayTypes.h"
#include "app/startup/StartupTypes.h"
#include "app/ui/FlowTypes.h"
#include "platform/anim/Anim.h"
#include "platform/audio/AudioComponents.h"
#include "platform/graphics/Graphics.h"
#include "platform/physics2d/Bodies2D.h"
#include "platform/ui/Ui.h"

namespace droplets {

// The static flag outlives any one App, so a second App started in the same process finds the
// types registered and returns at once. It is set before the calls, so a registration that throws
// part-way is not tried again.
void RegisterGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::anim::RegisterAnimTypes();
    engine::ui::RegisterUiTypes();
    engine::physics2d::RegisterPhysics2DTypes();
    engine::graphics::RegisterGraphicsTypes();
    engine::audio::RegisterAudioTypes();
    RegisterStartupTypes();
    RegisterFlowTypes();
    RegisterAudioGameTypes();
    RegisterPlayTypes();
    RegisterFxTypes();
}

}  // namespace droplets
