/*
 * Checks how JSON documents become live game objects, how templates are loaded and copied, how
 * asset paths are confined to a root folder, and how scenes are found by name or index. The
 * fixture gives each test its own engine and a temporary asset folder, registers two small
 * component types and makes that folder the assets root. Tests then either hand JSON straight to
 * BuildDocument or write files under the root and load them by relative name. Failures are
 * expected as an AssetError whose text names file, object and field.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/assets/Document.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Registry.h"
#include "platform/assets/RenamedFields.h"
#include "platform/assets/SceneFiles.h"
#include "platform/core/Engine.h"

using namespace engine;
using nlohmann::json;

namespace {
struct Target : Component {
    int count = 0;
};
// Holds one field of each kind the tests write in JSON: numbers, text, vector, colour, list, and
// pointers that a document gives as ids or resource names.
struct Pointer : Component {
    int value = 0;
    float speed = 0;
    std::string label;
    Vec3 offset{0};
    Color tint{1};
    // Points at a component, so a document gives a component's id, or gets an error if it names an
    // object without a Target.
    Target* target = nullptr;
    GameObject* other = nullptr;
    // Has the same type as other, but the test document fills it with {"resource": path} instead
    // of an id from the same document.
    GameObject* templ = nullptr;
    std::vector<Vec2> points;
};

struct AssetsTest : ::testing::Test {
    Engine engine{Engine::Config{1.0 / 60, false}};
    // The process id keeps test processes running side by side out of each other's folder. Tests
    // within one process reuse the path, which works because the destructor deletes it.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("droplets-assets-" + std::to_string(::getpid()));
    AssetsTest() {
        assets::Register<Target>("Target").Field("count", &Target::count);
        assets::Register<Pointer>("Pointer")
            .Field("value", &Pointer::value)
            .Field("speed", &Pointer::speed)
            .Field("label", &Pointer::label)
            .Field("offset", &Pointer::offset)
            .Field("tint", &Pointer::tint)
            .OptionalField("target", &Pointer::target)
            .OptionalField("other", &Pointer::other)
            .OptionalField("templ", &Pointer::templ)
            .Field("points", &Pointer::points);
        // The folders must exist before Write is called: an ofstream does not create missing
        // directories, and Write does not report a failed open.
        std::filesystem::create_directories(root / "resources/Templates");
        std::filesystem::create_directories(root / "scenes");
        assets::SetAssetsRoot(root);
    }
    ~AssetsTest() override {
        // The engine is cleared while its files are still on disk; the engine member itself is
        // destroyed only after this body ends.
        engine.Clear();
        std::filesystem::remove_all(root);
    }
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // when Write returns.
    void Write(const std::string& rel, const json& j) { std::ofstream(root / rel) << j.dump(); }
};

json Obj(int id, const std::string& name, json comps = json::array()) {
    return {{"id", id}, {"name", name}, {"components", comps}};
}
}  // namespace

// A refers to ids 2 and 11, which appear later in the document, so references can only be resolved
// once all objects exist. Objects and components share one id space here: 2 is an object, 11 a
// component.
TEST_F(AssetsTest, BuildsObjectsFieldsParentsAndReferences) {
    json doc = {{"objects",
                 {{{"id", 1},
                   {"name", "A"},
                   {"position", {1, 2, 3}},
                   {"components",
                    {{{"type", "Pointer"},
                      {"value", 7},
                      {"speed", 2.5},
                      {"label", "hi"},
                      {"offset", {1, 0, 0}},
                      {"tint", "#ff000080"},
                      {"target", 11},
                      {"other", 2},
                      {"points", {{0, 1}, {2, 3}}}}}}},
                  {{"id", 2},
                   {"name", "B"},
                   {"parent", 1},
                   {"position", {0, 1, 0}},
                   {"components", {{{"type", "Target"}, {"id", 11}, {"count", 4}}}}}}}};
    auto roots = assets::BuildDocument(doc, "test.json", engine.GetActiveScene());
    // B names A as its parent, so only A comes back as a root. The fatal check also guards the
    // roots[0] below.
    ASSERT_EQ(roots.size(), 1u);
    engine.ActivateNew(*roots[0]);
    auto* p = roots[0]->GetComponent<Pointer>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->value, 7);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->label, "hi");
    // The last two hex digits are alpha: 0x80 is 128, so w is 128 / 255, about 0.502.
    EXPECT_NEAR(p->tint.w, 128 / 255.0f, 1e-6);
    ASSERT_NE(p->target, nullptr);
    EXPECT_EQ(p->target->count, 4);
    EXPECT_EQ(p->other->name(), "B");
    EXPECT_EQ(p->points.size(), 2u);
    // B's position is local to its parent: A's y of 2 plus B's y of 1 gives a world y of 3.
    EXPECT_NEAR(p->other->transform().Position().y, 3, 1e-6);
}

TEST_F(AssetsTest, BadFilesNameFileObjectAndField) {
    struct Case {
        json comps;
        std::string expected;
    };
    // Reading the braces from the inside out: a key and value pair, the component object, the
    // array of components, then the Case. The first two cases pin the whole prefix with file,
    // object and field; the later ones check only the part that differs.
    const std::vector<Case> cases = {
        {{{{"type", "Nope"}}},
         "test.json: object 'A' (id 1): field 'type': unknown component type 'Nope'"},
        {{{{"type", "Pointer"}, {"value", "x"}}},
         "test.json: object 'A' (id 1): field 'value': expected an integer"},
        {{{{"type", "Pointer"}, {"value", 1e12}}}, "field 'value': expected an integer"},
        // Past 32 bits either way: wrapped, these would read as 1, -1 and 2147483647.
        {{{{"type", "Pointer"}, {"value", 4294967297LL}}}, "field 'value': integer out of range"},
        {{{{"type", "Pointer"}, {"value", -4294967297LL}}}, "field 'value': integer out of range"},
        {{{{"type", "Pointer"}, {"value", -2147483649LL}}}, "field 'value': integer out of range"},
        {{{{"type", "Pointer"}, {"speed", 1e300}}}, "field 'speed': number out of range"},
        {{{{"type", "Pointer"}, {"target", 99}}},
         "field 'target': no object or component with id 99"},
        {{{{"type", "Pointer"}, {"bogus", 1}}}, "field 'bogus': unknown field of Pointer"},
        {{{{"type", "Pointer"}, {"templ", {{"resource", "../../etc/passwd"}}}}},
         "field 'templ': resource '../../etc/passwd' not found"},
        {{{{"type", "Pointer"}, {"target", 1}}}, "object 'A' has no component of the field's type"},
    };
    for (const auto& c : cases) {
        json doc = {{"objects", {Obj(1, "A", c.comps)}}};
        try {
            assets::BuildDocument(doc, "test.json", engine.GetActiveScene());
            // Non-fatal, so the remaining cases still run. An exception of another type is not
            // caught here and fails the whole test.
            ADD_FAILURE() << "no error for " << c.comps.dump();
        } catch (const assets::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
                << e.what() << " / wanted: " << c.expected;
        }
    }
}

// A file written before a field was renamed names the field's new spelling.
TEST_F(AssetsTest, OldFieldNamesFailNamingTheirNewName) {
    // With an empty table the loop below would run no checks and the test would pass without
    // proving anything.
    ASSERT_FALSE(assets::RenamedFields().empty());
    for (const assets::RenamedField& r : assets::RenamedFields()) {
        const std::string was(r.was);
        // The component is a Pointer for each entry, so the rename message is expected whichever
        // type the old name is written on.
        json doc = {{"objects", {Obj(1, "A", {{{"type", "Pointer"}, {was, 1}}})}}};
        try {
            assets::BuildDocument(doc, "old.json", engine.GetActiveScene());
            ADD_FAILURE() << "no error for " << was;
        } catch (const assets::AssetError& e) {
            const std::string wanted = "old.json: object 'A' (id 1): field '" + was +
                                       "': renamed to '" + std::string(r.now) + "'";
            EXPECT_NE(std::string(e.what()).find(wanted), std::string::npos) << e.what();
        }
    }
}

TEST_F(AssetsTest, IntegersReadExactlyUpToTheEdgesOfTheirRange) {
    // The first and last values are the limits of a 32-bit int; one step below the first is
    // already an error in the test of bad files. Each pass builds another object with id 1 into
    // the same scene, so ids need to be unique only within one document.
    for (const long long value : {-2147483648LL, -1LL, 0LL, 2147483647LL}) {
        json doc = {{"objects", {Obj(1, "A", {{{"type", "Pointer"}, {"value", value}}})}}};
        auto roots = assets::BuildDocument(doc, "test.json", engine.GetActiveScene());
        ASSERT_EQ(roots.size(), 1u);
        EXPECT_EQ(roots[0]->GetComponent<Pointer>()->value, value);
    }
}

TEST_F(AssetsTest, ResourcesLoadOnceAndInstantiateCopiesWithInnerReferences) {
    Write("resources/Templates/Thing.json",
          {{"objects",
            {{{"id", 1},
              {"name", "Thing"},
              {"components", {{{"type", "Pointer"}, {"other", 2}, {"value", 3}}}}},
             {{"id", 2}, {"name", "Child"}, {"parent", 1}}}}});
    // The name is relative to the resources folder and leaves out the .json ending.
    GameObject* t = Resources::Load(engine, "Templates/Thing");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Resources::Load(engine, "Templates/Thing"), t);
    EXPECT_EQ(engine.FindActive<Pointer>(), nullptr);  // templates are never found
    GameObject* a = Instantiate(t, Vec3(5, 0, 0), Quat(1, 0, 0, 0));
    // This copies the live copy, not the template. No position is passed, so b keeps a's x of 5,
    // as checked below.
    GameObject* b = Instantiate(a);
    for (GameObject* copy : {a, b}) {
        auto* p = copy->GetComponent<Pointer>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->value, 3);
        // The reference to id 2 must lead to the copy's own child. If pointers were copied as they
        // are, a would point into the template and b into a.
        EXPECT_EQ(p->other, &copy->transform().GetChild(0)->gameObject());
    }
    EXPECT_NEAR(b->transform().Position().x, 5, 1e-5);
    // A direct load answers null for a name it cannot serve, whereas a document that names a
    // missing resource throws.
    EXPECT_EQ(Resources::Load(engine, "Templates/Missing"), nullptr);
    EXPECT_EQ(Resources::Load(engine, "../scenes/X"), nullptr);
}

TEST_F(AssetsTest, TemplateCopiesWithOverrides) {
    Write("resources/Templates/Gate.json",
          {{"objects", {Obj(1, "Gate", {{{"type", "Target"}, {"count", 2}}})}}});
    // The object lists no components: its Target comes from the template with count 2, and the
    // override, keyed by component type and then field, turns that into 3. The name is replaced in
    // the same way.
    json doc = {{"objects",
                 {{{"id", 5},
                   {"template", "Templates/Gate"},
                   {"name", "Gate 3x"},
                   {"position", {1, 0, 0}},
                   {"overrides", {{"Target", {{"count", 3}}}}}}}}};
    auto roots = assets::BuildDocument(doc, "t.json", engine.GetActiveScene());
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->name(), "Gate 3x");
    EXPECT_EQ(roots[0]->GetComponent<Target>()->count, 3);
}

TEST_F(AssetsTest, PathsNeverLeaveTheAssetsRoot) {
    std::filesystem::create_directories(root.parent_path() / "outside-droplets");
    // The link sits inside the root but leads out of it, so looking at the text of
    // "resources/link/x" is not enough to refuse it. In "resources/../../x" the first step up
    // returns to the root and the second leaves it.
    std::filesystem::create_directory_symlink(root.parent_path() / "outside-droplets",
                                              root / "resources/link");
    for (std::string bad :
         {"../x", "/etc/passwd", "resources/../../x", "resources/link/x", "a\\b", ""})
        EXPECT_FALSE(assets::ResolveAssetPath(bad).has_value()) << bad;
    // The file does not exist; resolving checks where a path leads, not whether something is
    // there.
    EXPECT_TRUE(assets::ResolveAssetPath("resources/Templates/x.json").has_value());
    std::filesystem::remove_all(root.parent_path() / "outside-droplets");
}

// Resolved paths are kept per root: the same relative path under another root is that
// root's file, and one that leaves it there is refused there.
TEST_F(AssetsTest, APathResolvesUnderTheRootSetNow) {
    const auto other = root.parent_path() / (root.filename().string() + "-other");
    std::filesystem::create_directories(other / "resources");
    std::filesystem::create_directories(root.parent_path() / "outside-droplets");
    std::filesystem::create_directory_symlink(root.parent_path() / "outside-droplets",
                                              other / "resources/Templates");
    const std::string rel = "resources/Templates/x.json";
    // The expected path is made canonical too, since the temporary folder may itself lie behind a
    // link. The weak form accepts a last part that does not exist. Resolving here first means a
    // result for this root is already kept when the root changes.
    ASSERT_EQ(assets::ResolveAssetPath(rel), std::filesystem::weakly_canonical(root / rel));
    assets::SetAssetsRoot(other);
    EXPECT_FALSE(assets::ResolveAssetPath(rel).has_value());
    assets::SetAssetsRoot(root);
    EXPECT_EQ(assets::ResolveAssetPath(rel), std::filesystem::weakly_canonical(root / rel));
    // The fixture deletes only its own root, so this test removes its extra folders itself.
    std::filesystem::remove_all(other);
    std::filesystem::remove_all(root.parent_path() / "outside-droplets");
}

TEST_F(AssetsTest, SceneFilesLoadByNameAndBuildIndex) {
    // The position in this list is the build index: First is 0 and Second is 1.
    Write("scenes/BuildList.json", json::array({"First", "Second"}));
    Write("scenes/First.json", {{"objects", {Obj(1, "F", {{{"type", "Target"}}})}}});
    Write("scenes/Second.json", {{"objects", {Obj(1, "S", {{{"type", "Target"}}})}}});
    assets::Install(engine);
    engine.LoadSceneNow("First");
    EXPECT_EQ(engine.GetActiveScene()->buildIndex(), 0);
    EXPECT_NE(engine.FindActive<Target>(), nullptr);
    // Loading by index is checked only after a Tick, unlike LoadSceneNow, whose effect is checked
    // at once. Finding the object named S then shows that First's Target is no longer the one
    // found.
    engine.LoadScene(1);
    engine.Tick();
    EXPECT_EQ(engine.GetActiveScene()->name(), "Second");
    EXPECT_EQ(engine.FindActive<Target>()->gameObject().name(), "S");
}
