// The templates the game pools by the hundred (droplets, splats) are copied from a prepared
// prototype, not built from their files for every copy, and a copy writes out exactly as
// its template does.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "app/App.h"
#include "app/play/PlayTypes.h"
#include "platform/assets/Document.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Prototype.h"
#include "platform/assets/SceneFiles.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace {

// References out of the hierarchy are written as instance ids, which differ by nature.
std::string Written(const engine::GameObject& o) {
    static const std::regex kInstanceId(R"("live":\d+)");
    return std::regex_replace(engine::assets::WriteHierarchy(o).dump(), kInstanceId, "\"live\"");
}

TEST(PooledTemplates, AreCopiedFromTheirPrototypeAsTheyAreWritten) {
    engine::Engine engine{engine::Engine::Config{1.0 / 60, false}};
    droplets::RegisterGameTypes();
    RegisterPlayMaterials(engine);
    engine::assets::SetAssetsRoot(DROPLETS_SOURCE_ASSETS);
    for (const char* path : {"Templates/Droplet", "Templates/Splat"}) {
        SCOPED_TRACE(path);
        engine::GameObject* templ = engine::Resources::Load(engine, path);
        ASSERT_NE(templ, nullptr);
        const auto prototype = engine::assets::Prototype::Prepare(*templ);
        ASSERT_NE(prototype, nullptr) << "a field of it has no direct copy";
        engine::GameObject* copy = prototype->MakeUnborn(engine.GetActiveScene());
        EXPECT_EQ(Written(*copy), Written(*templ));
    }
}

}  // namespace
