/*
 * On waking, sends its gravity and each well-formed layer pair to the engine's Physics3DSystem,
 * which must already be installed.
 */
#include "platform/physics3d/Physics3DSettings.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics3d/Physics3DSystem.h"

namespace engine::physics3d {

void Physics3DSettings::Wake() {
    Physics3DSystem& s = Physics3DSystem::Of(engine());
    s.SetGravity(gravity);
    for (const auto& pair : ignoreLayerCollisions) {
        // A malformed pair is logged and skipped; the pairs after it still apply.
        if (pair.size() != 2) {
            log::Warning("Physics3DSettings on '" + gameObject().name() +
                         "': a layer pair needs two names");
            continue;
        }
        s.IgnoreLayerCollision(pair[0], pair[1]);
    }
}

}  // namespace engine::physics3d
