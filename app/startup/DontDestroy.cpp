#include "app/startup/DontDestroy.h"

#include "platform/core/Engine.h"

namespace Telvo::Utils {

void DontDestroy::Start() {
    engine::DontDestroyOnLoad(&gameObject());
}

}  // namespace Telvo::Utils
