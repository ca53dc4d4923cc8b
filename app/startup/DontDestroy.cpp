/*
 * Asks the engine at Start to keep the owning object across scenes.
 */
#include "app/startup/DontDestroy.h"

#include "platform/core/Engine.h"
#include "platform/core/Shorthands.h"

namespace Telvo::Utils {

void DontDestroy::Start() {
    engine::KeepAcrossScenes(&gameObject());
}

}  // namespace Telvo::Utils
