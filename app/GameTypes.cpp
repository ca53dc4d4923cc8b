// Every component type the scene files may name, registered once at start-up.
#include "app/App.h"
#include "app/startup/StartupTypes.h"
#include "platform/anim/Anim.h"
#include "platform/physics2d/Bodies2D.h"
#include "platform/ui/Ui.h"

namespace droplets {

void RegisterGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::anim::RegisterAnimTypes();
    engine::ui::RegisterUiTypes();
    engine::physics2d::RegisterPhysics2DTypes();
    RegisterStartupTypes();
}

}  // namespace droplets
