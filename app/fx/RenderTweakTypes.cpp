#include "app/fx/RenderTweakTypes.h"

#include "app/fx/CustomRenderQueue.h"
#include "app/fx/DepthTexture.h"
#include "app/fx/LookAtToCamera.h"
#include "platform/assets/Registry.h"

void RegisterRenderTweakTypes() {
    namespace assets = engine::assets;
    // No authored fields: each one acts on its own object or the main camera.
    assets::Register<CustomRenderQueue>("CustomRenderQueue");
    assets::Register<DepthTexture>("DepthTexture");
    assets::Register<LookAtToCamera>("LookAtToCamera");
}
