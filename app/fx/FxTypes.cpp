#include "app/fx/FxTypes.h"
#include "app/fx/ParticleTypes.h"
#include "app/fx/PropTypes.h"

void RegisterFxTypes() {
    RegisterParticleTypes();
    RegisterPropTypes();
}
