// What a scene file must leave set: every authored reference and every injected field that
// its type's registration does not mark optional. The first one missing stops the load with
// one line naming the file, the object and the field.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/assets/Instantiate.h"
#include "platform/assets/Registry.h"
#include "platform/assets/SceneFiles.h"
#include "platform/core/Engine.h"
#include "platform/di/Installer.h"

using nlohmann::json;

namespace load_check {

struct Service {};
struct Spare {};

struct Holder : engine::Component {
    engine::GameObject* target = nullptr;  // authored, required
    engine::GameObject* spare = nullptr;   // authored, optional
    Service* service = nullptr;            // injected, required
    Spare* extra = nullptr;                // injected, optional
};

// Registers a Service when `provide` is on, and a Holder on a new copy of `copy` when set.
struct Provider : engine::di::SceneInstaller {
    bool provide = true;
    std::string copy;
    // Registered by address, so the container refers to a member of this component, and the
    // component has to outlive every use of the service.
    Service service;
    void RegisterServices() override {
        if (provide) GetContainer().Register<Service>().Instance(&service);
        // Eager makes the copy during the scene load and not at the first request, so a missing
        // field on the copy fails the load itself.
        if (!copy.empty()) GetContainer().Register<Holder>().ComponentOnNewCopyOf(copy).Eager();
    }
};

// One scene variant and its outcome. The line is compared in full, so any change to the wording of
// the load errors has to be repeated here.
struct Case {
    const char* name;
    json holder;       // the Holder component's fields
    bool provide;      // whether the scene's installer registers the service
    std::string line;  // the error, empty when the scene loads
};

struct LoadCheckTest : ::testing::Test {
    engine::Engine engine{engine::Engine::Config{1.0 / 60, false}};
    // The process id keeps test processes running at the same time out of each other's
    // directories.
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("droplets-loadcheck-" + std::to_string(::getpid()));
    LoadCheckTest() {
        engine::assets::Register<Holder>("Holder")
            .Field("target", &Holder::target)
            .OptionalField("spare", &Holder::spare)
            .Injected("service", &Holder::service)
            .OptionalInjected("extra", &Holder::extra);
        // Neither field is a reference, so a scene may leave them out: WriteScene never writes
        // copy, and the empty default then means that no copy is made.
        engine::assets::Register<Provider>("Provider")
            .Field("provide", &Provider::provide)
            .Field("copy", &Provider::copy);
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "resources");
        // The directories exist by now, and the root is set before the asset and injection support
        // is installed on the engine.
        engine::assets::SetAssetsRoot(root);
        engine::assets::Install(engine);
        engine::di::Install(engine);
    }
    ~LoadCheckTest() override {
        // Objects go first, then the cached resources, then the files on disk, so nothing is
        // removed while something built from it is still alive.
        engine.Clear();
        engine::assets::ClearResourceCache(engine);
        std::filesystem::remove_all(root);
    }
    void WriteScene(const Case& c) {
        json holder = c.holder;
        // Added to a local copy, so the rows of the table list only the fields that vary.
        holder["type"] = "Holder";
        // Ids link the objects within the file: "target": 2 in a case points to the Target object,
        // and the installer is object 3.
        const json doc = {{"objects",
                           {{{"id", 1}, {"name", "Holder"}, {"components", {holder}}},
                            {{"id", 2}, {"name", "Target"}},
                            {{"id", 3},
                             {"name", "Installer"},
                             {"components", {{{"type", "Provider"}, {"provide", c.provide}}}}}}}};
        // The temporary stream closes at the end of this statement, so the whole file is on disk
        // before the scene is loaded.
        std::ofstream(root / "scenes/S.json") << doc.dump();
    }
};

TEST_F(LoadCheckTest, EveryRequiredFieldIsSetOrTheLoadNamesTheFirstThatIsNot) {
    // A reference left out and one given as null produce the same message. The failing rows each
    // lack just one thing, so the expected line is unambiguous. Authored faults carry the object's
    // id in the message, and injected ones do not.
    const std::vector<Case> cases = {
        {"OptionalFieldsLeftNullLoad", {{"target", 2}}, true, ""},
        {"OptionalReferenceGivenAsNull", {{"target", 2}, {"spare", nullptr}}, true, ""},
        {"AuthoredReferenceMissing", json::object(), true,
         "assets/scenes/S.json: object 'Holder' (id 1): field 'target': reference not set"},
        {"AuthoredReferenceNull",
         {{"target", nullptr}},
         true,
         "assets/scenes/S.json: object 'Holder' (id 1): field 'target': reference not set"},
        {"InjectedServiceMissing",
         {{"target", 2}},
         false,
         "assets/scenes/S.json: object 'Holder': field 'service': no service "
         "'load_check::Service' is registered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteScene(c);
        // Stays empty when the load succeeds, so one comparison serves both outcomes. An exception
        // of another type is not caught and fails the test.
        std::string error;
        try {
            engine.LoadSceneNow("S");
        } catch (const engine::FatalError& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.line);
        // A refused load leaves no scene to inspect, so the checks below are for the rows that
        // load.
        if (!c.line.empty()) continue;
        auto* holder = engine.FindActive<Holder>();
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->target->name(), "Target");
        EXPECT_NE(holder->service, nullptr);
        EXPECT_EQ(holder->spare, nullptr);
        // No installer here registers a Spare, so null is the expected result for the optional
        // field and must not stop the load.
        EXPECT_EQ(holder->extra, nullptr);
    }
}

TEST_F(LoadCheckTest, ACopyMadeForTheContainerIsNamedByItsResourceFile) {
    // The target is the object's own id, which satisfies the required reference inside the
    // resource file and leaves the service as the only thing missing.
    const json holder = {
        {"id", 1}, {"name", "Copied"}, {"components", {{{"type", "Holder"}, {"target", 1}}}}};
    std::ofstream(root / "resources/Held.json") << json{{"objects", {holder}}}.dump();
    // The scene itself has no Holder. Its installer registers no Service but asks for a copy of
    // Held, so the failure can only come from that copy.
    const json installer = {
        {"id", 1},
        {"name", "Installer"},
        {"components", {{{"type", "Provider"}, {"provide", false}, {"copy", "Held"}}}}};
    std::ofstream(root / "scenes/S.json") << json{{"objects", {installer}}}.dump();
    std::string error;
    try {
        engine.LoadSceneNow("S");
    } catch (const engine::FatalError& e) {
        error = e.what();
    }
    // The path is that of the resource and not of S.json, which tells the reader which file holds
    // the object to look at.
    EXPECT_EQ(error,
              "assets/resources/Held.json: object 'Copied': field 'service': no service "
              "'load_check::Service' is registered");
}

}  // namespace load_check
