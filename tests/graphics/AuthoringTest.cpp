/*
 * Checks that JSON documents build working graphics components, and that faulty ones are refused
 * with a useful message. The fixture installs graphics and asset loading on an engine, with a temp
 * folder as assets root and one registered material. Tests go in either through a scene file and
 * LoadSceneNow or through BuildDocument with JSON in memory. They then look the objects up by name
 * and read their components, copy them with Instantiate, or compare the error text.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/AssetError.h"
#include "platform/assets/Document.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/SceneFiles.h"
#include "platform/core/Engine.h"
#include "platform/graphics/Graphics.h"

using namespace engine;
using namespace engine::graphics;
using nlohmann::json;

namespace {

// Used both as a scene file and as a document in memory. The assertions repeat its numbers, so the
// two change together. It is parsed during static initialisation, where a syntax error would end
// the program before any test runs.
const json kLevel = json::parse(R"({
  "objects": [
    {"id": 1, "name": "Main Camera", "position": [0, 2, -20],
     "components": [{"type": "Camera", "id": 2, "fieldOfView": 40, "isMain": true,
                     "clearFlags": "Gradient", "gradientTop": "#aee0ff",
                     "gradientBottom": "#ffffff", "depthTextureMode": "Depth"}]},
    {"id": 3, "name": "Bar", "position": [0, -6, 0], "scale": [2, 1, 1],
     "components": [{"type": "SkinnedMeshRenderer", "id": 4,
                     "mesh": {"shape": "plank", "length": 6, "thickness": 0.5, "bendDepth": 1.2},
                     "material": {"color": "#8a5a3c", "depthTest": "Always", "renderQueue": 2100},
                     "blendShapeWeights": [25]}]},
    {"id": 5, "name": "Gate",
     "components": [{"type": "ShapeRenderer", "shape": "capsule", "size": [3, 1],
                     "material": "Glass", "outlineWidth": 0.05},
                    {"type": "TextLabel", "text": "3x", "fontSize": 0.8, "outlineWidth": 0.1}]},
    {"id": 6, "name": "Splat",
     "components": [{"type": "ParticleSystem", "looping": false, "duration": 0.3,
                     "bursts": [{"time": 0, "count": 8}], "startSpeed": [1, 3],
                     "shape": "Circle", "stopAction": "Disable", "rateOverTime": 0}]},
    {"id": 7, "name": "Triangle",
     "components": [{"type": "MeshRenderer",
                     "mesh": {"positions": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "indices": [0, 2, 1]}}]}
  ]
})");

struct AuthoringTest : ::testing::Test {
    Engine engine{Engine::Config{1.0 / 60, false}};
    // The process id keeps test programs running side by side apart. Tests within one process
    // share the path, so each one removes the folder when it ends.
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("droplets-graphics-" + std::to_string(::getpid()));
    MaterialPtr glass = MakeMaterial({0.6f, 1, 0.7f, 0.5f}, "Glass");

    AuthoringTest() {
        graphics::Install(engine);
        // Registered by name so that "material": "Glass" in a document resolves to this very
        // pointer, which the tests compare against.
        RegisterMaterial("Glass", glass);
        std::filesystem::create_directories(root / "scenes");
        assets::SetAssetsRoot(root);
        assets::Install(engine);
    }
    ~AuthoringTest() override {
        // The objects go first, while the folder and the glass material still exist.
        engine.Clear();
        std::filesystem::remove_all(root);
    }
    // Returns the first live object of that name, active or not, and skips empty and destroyed
    // entries. It gives null when there is none, and the tests use the result unchecked, so a name
    // passed here has to be in the document.
    GameObject* Find(const std::string& name) const {
        for (auto& o : engine.objects())
            if (o && !o->IsDestroyed() && o->name() == name) return o.get();
        return nullptr;
    }
    /// The one-line error of building a file with one object holding `component`.
    std::string ErrorOf(const json& component) {
        // The file name, object name and id used here form the prefix that
        // FaultsNameTheFieldAndTheReason expects. In nlohmann's brace lists, a list made up of
        // string-and-value pairs becomes an object and other lists become arrays, hence the extra
        // braces around the single object.
        const json doc = {
            {"objects", {{{"id", 1}, {"name", "Thing"}, {"components", {component}}}}}};
        try {
            assets::BuildDocument(doc, "test.json", engine.GetActiveScene());
        } catch (const assets::AssetError& e) {
            return e.what();
        }
        // A document that builds without error gives an empty string, which contains no expected
        // message, so the case fails.
        return "";
    }
};

}  // namespace

TEST_F(AuthoringTest, ASceneFileAuthorsCameraPlankLabelsAndEffects) {
    // The unnamed stream is flushed and closed when this statement ends, before the load reads the
    // file.
    std::ofstream(root / "scenes/Level.json") << kLevel.dump();
    ASSERT_NE(engine.LoadSceneNow("Level"), nullptr);

    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->gameObject().name(), "Main Camera");
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::Gradient);
    EXPECT_EQ(cam->depthTextureMode, DepthTextureMode::Depth);
    // The red byte of "#aee0ff": 0xae is 174, and 174 / 255 is about 0.682.
    EXPECT_NEAR(cam->ClearTop().x, 0xae / 255.0f, 1e-5f);

    auto* bar = Find("Bar")->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->sharedMesh, nullptr);
    EXPECT_FLOAT_EQ(bar->ShapeWeight(0), 25);
    EXPECT_NEAR(bar->bounds().size().x, 12, 1e-4f);  // length 6, scaled by 2
    // Half the 0.5 thickness puts the underside at -0.25, and a weight of 25 applies a quarter of
    // the 1.2 bend, 0.3 more, so the lowest point is -0.55. Local bounds leave out the object's
    // own y of -6.
    EXPECT_NEAR(bar->localBounds().min().y, -0.25f - 0.25f * 1.2f, 1e-5f);
    EXPECT_EQ(bar->DepthTest(), CompareFunction::Always);
    EXPECT_EQ(bar->RenderQueue(), 2100);
    EXPECT_NEAR(bar->DrawColor().x, 0x8a / 255.0f, 1e-5f);

    GameObject* gate = Find("Gate");
    auto* shape = gate->GetComponent<ShapeRenderer>();
    EXPECT_EQ(shape->shape, ShapeKind::Capsule);
    EXPECT_EQ(shape->material, glass);  // a named material is shared
    EXPECT_EQ(gate->GetComponent<TextLabel>()->text, "3x");

    auto* tri = Find("Triangle")->GetComponent<MeshRenderer>();
    ASSERT_NE(tri->mesh, nullptr);
    EXPECT_EQ(tri->mesh->vertexCount(), 3);
    // The box spans all three vertices, though none of them sits at this corner.
    EXPECT_EQ(tri->mesh->bounds.max(), Vec3(1, 1, 0));

    GameObject* splat = Find("Splat");
    auto* ps = splat->GetComponent<ParticleSystem>();
    EXPECT_EQ(ps->startSpeed.min, 1);
    EXPECT_EQ(ps->startSpeed.max, 3);
    EXPECT_TRUE(ps->isPlaying());  // plays on awake
    // The burst is due at time 0 and rateOverTime is 0, so one tick gives exactly the 8 particles
    // of the burst.
    engine.Tick();
    EXPECT_EQ(ps->particleCount(), 8);
    // At 1/60 s a tick this is 1.5 s, well past the 0.3 s duration. The system does not loop, so
    // its "Disable" stop action gets to run.
    for (int i = 0; i < 90; ++i) engine.Tick();
    EXPECT_FALSE(splat->activeSelf());  // switched itself off
}

TEST_F(AuthoringTest, CopiesKeepMeshWeightsAndSharedMaterials) {
    const auto roots = assets::BuildDocument(kLevel, "level.json", engine.GetActiveScene());
    // BuildDocument is called directly here, without a scene load, so the new roots are activated
    // by hand.
    for (GameObject* r : roots) engine.ActivateNew(*r);
    auto* bar = Find("Bar")->GetComponent<SkinnedMeshRenderer>();
    // Differs from the authored 25, so the copy has to take the live weight and not the one in the
    // document.
    bar->SetShapeWeight(0, 60);
    GameObject* copy = Instantiate(&bar->gameObject());
    auto* copied = copy->GetComponent<SkinnedMeshRenderer>();
    EXPECT_FLOAT_EQ(copied->ShapeWeight(0), 60);
    // Meshes and the inline material are compared by content, so the test does not depend on
    // whether the copy shares them. The named material below is compared by pointer, because
    // copies must go on sharing it.
    EXPECT_EQ(copied->sharedMesh->positions, bar->sharedMesh->positions);
    EXPECT_EQ(copied->sharedMesh->indices, bar->sharedMesh->indices);
    ASSERT_EQ(copied->sharedMesh->blendShapeCount(), 1);
    EXPECT_EQ(copied->DeformedPositions(), bar->DeformedPositions());
    EXPECT_EQ(*copied->material, *bar->material);

    GameObject* gateCopy = Instantiate(Find("Gate"));
    EXPECT_EQ(gateCopy->GetComponent<ShapeRenderer>()->material, glass);
}

TEST_F(AuthoringTest, FaultsNameTheFieldAndTheReason) {
    // Each component carries one fault, and `expected` is the message after the object prefix. The
    // misspelt "lenght" is the input under test: an unknown key must be reported, not ignored. A
    // plank has one blend shape, so two weights are refused; with a single vertex, index 0 is
    // valid and 1 is the first bad one.
    struct Case {
        json component;
        std::string expected;
    } cases[] = {
        {{{"type", "SkinnedMeshRenderer"}, {"mesh", {{"shape", "star"}}}},
         "field 'mesh': unknown mesh shape 'star'"},
        {{{"type", "SkinnedMeshRenderer"}, {"mesh", {{"shape", "plank"}, {"lenght", 3}}}},
         "field 'mesh.lenght': unknown field"},
        {{{"type", "SkinnedMeshRenderer"},
          {"mesh", {{"shape", "plank"}}},
          {"blendShapeWeights", {10, 20}}},
         "field 'blendShapeWeights': 2 weights for a mesh with 1 blend shapes"},
        {{{"type", "MeshRenderer"}, {"mesh", {{"positions", {{0, 0, 0}}}, {"indices", {0, 1, 2}}}}},
         "field 'mesh': index 1 is past the 1 vertices"},
        {{{"type", "MeshRenderer"}, {"material", "Nope"}},
         "field 'material': no material named 'Nope' is registered"},
        {{{"type", "MeshRenderer"}, {"material", {{"depthTest", 9}}}},
         "field 'material.depthTest': value 9 out of range 0..8"},
        {{{"type", "Camera"}, {"clearFlags", "Rainbow"}},
         "field 'clearFlags': unknown value 'Rainbow' (expected one of SolidColor, Gradient)"},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf(c.component);
        // Searches for the text instead of comparing the whole message, so wording around it may
        // change.
        EXPECT_NE(error.find("test.json: object 'Thing' (id 1): " + c.expected), std::string::npos)
            << error;
    }
}

TEST_F(AuthoringTest, EnumsTakeNamesInAnyCaseOrTheirValues) {
    // Covers a number, lower case and upper case. 8 is the last valid depthTest value; the fault
    // test above shows 9 being refused.
    const json doc = {
        {"objects",
         {{{"id", 1},
           {"name", "Thing"},
           {"components",
            {{{"type", "MeshRenderer"}, {"material", {{"depthTest", 8}, {"blendMode", "alpha"}}}},
             {{"type", "ShapeRenderer"}, {"shape", "ROUNDEDRECT"}},
             {{"type", "TextLabel"}, {"alignment", 2}}}}}}}};
    // The objects are not activated, as only their authored fields are read.
    const auto roots = assets::BuildDocument(doc, "test.json", engine.GetActiveScene());
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->GetComponent<MeshRenderer>()->DepthTest(), CompareFunction::Always);
    EXPECT_EQ(roots[0]->GetComponent<MeshRenderer>()->Blend(), BlendMode::Alpha);
    EXPECT_EQ(roots[0]->GetComponent<ShapeRenderer>()->shape, ShapeKind::RoundedRect);
    EXPECT_EQ(roots[0]->GetComponent<TextLabel>()->alignment, TextAlign::Right);
}
