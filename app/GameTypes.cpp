// Every component type the scene files may name, registered once at start-up.
#include "app/App.h"

namespace droplets {

void RegisterGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
}

}  // namespace droplets
