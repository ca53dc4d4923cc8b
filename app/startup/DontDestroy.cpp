#include "app/startup/DontDestroy.h"

#include "platform/core/Engine.h"

namespace Telvo::Utils {

void DontDestroy::Start() {
    engine::KeepAcrossScenes(&gameObject());
}

}  // namespace Telvo::Utils
