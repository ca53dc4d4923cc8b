/*
 * Registers the effect components by calling three group functions in turn.
 */
#include "app/fx/FxTypes.h"
#include "app/fx/ParticleTypes.h"
#include "app/fx/PropTypes.h"
#include "app/fx/RenderTweakTypes.h"

void RegisterFxTypes() {
    RegisterParticleTypes();
    RegisterPropTypes();
    RegisterRenderTweakTypes();
}
