// Animators in scene files: every field read, written back and copied; clip files shared;
// faults reported with file, object and field.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/anim/ClipCodec.h"
#include "platform/assets/Document.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Registry.h"
#include "platform/assets/SceneFiles.h"
#include "tests/anim/AnimFixture.h"

namespace animtest {
namespace {

using nlohmann::json;

// Builds animators from JSON documents, then checks the components that result, the JSON they
// write back and the errors that faulty documents raise. The constructor registers the component
// fields and fills a temporary assets folder with clip files, which must exist before a document
// that names them is built. Most tests pass an animator description through Doc into Build; one
// writes the document as a scene file and lets the engine load it by name. The faulty cases take
// the same route and compare the text of the AssetError that comes out.
struct AuthoringTest : AnimTest {
    // The process id in the name keeps test processes that run side by side from overwriting or
    // deleting each other's files.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("droplets-anim-" + std::to_string(::getpid()));
    // AnimTest's constructor has already registered the events and animated properties. What is
    // added here is separate: the type names and fields that a document's "components" list may
    // use.
    AuthoringTest() {
        assets::Register<Receiver>("Receiver").Field("animator", &Receiver::animator);
        assets::Register<Fader>("Fader").Field("alpha", &Fader::alpha);
        // An ofstream creates no folders, so both must be there before the first Write.
        std::filesystem::create_directories(root / "animations");
        std::filesystem::create_directories(root / "scenes");
        assets::SetAssetsRoot(root);
        // Has no "length" on purpose: the clip then ends at its last key, 0.5 s, which a test
        // checks.
        Write("animations/Fade.json",
              {{"curves",
                {{{"path", "Panel"}, {"property", "Fader.alpha"}, {"keys", {{0, 1}, {0.5, 0}}}}}}});
        // The second key goes back in time from 0.5 to 0.25, so the fault lies in the file itself.
        Write("animations/Bad.json",
              {{"curves", {{{"property", "position.x"}, {"keys", {{0.5, 1}, {0.25, 0}}}}}}});
        // Nothing is wrong within this clip; it fails only when used on an object that has no
        // child called Ghost.
        Write("animations/Ghosted.json",
              {{"curves", {{{"path", "Ghost"}, {"property", "position.x"}, {"keys", {{0, 1}}}}}}});
    }
    // Runs before AnimTest's destructor, so the objects are gone before their files are. The base
    // class then clears the engine a second time.
    ~AuthoringTest() override {
        engine.Clear();
        std::filesystem::remove_all(root);
    }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // when Write returns.
    void Write(const std::string& rel, const json& j) { std::ofstream(root / rel) << j.dump(); }

    // The transition overlay: a load point event, a child that fades, a shared clip file.
    static json Overlay() {
        // In nlohmann's brace lists, a list made up only of pairs that start with a string becomes
        // an object, and other lists become arrays. That is why a list of objects needs one more
        // pair of braces, while keys such as {0, 0} stay arrays. Id 10 is the number that the
        // Receiver in Doc refers to.
        return {{"type", "Animator"},
                {"id", 10},
                {"speed", 1.5},
                {"updateMode", "UnscaledTime"},
                {"defaultState", "Idle"},
                {"states",
                 {{{"name", "Idle"},
                   {"transitions", {{{"trigger", "Translate"}, {"to", "Transition"}}}}},
                  {{"name", "Transition"},
                   {"next", "Idle"},
                   {"clip",
                    {{"length", 1},
                     {"curves",
                      {{{"path", ""},
                        {"property", "position.x"},
                        {"interpolation", "smooth"},
                        {"keys", {{0, 0}, {1, 8}}}},
                       {{"path", "Panel"},
                        {"property", "active"},
                        {"keys", {{0, true}, {0.9, false}}}}}},
                     {"events", {{{"time", 0.5}, {"function", "AnimEvent"}}}}}}},
                  {{"name", "Fade"}, {"speed", 2}, {"clip", "animations/Fade.json"}}}},
                {"anyState", {{{"trigger", "Fade"}, {"to", "Fade"}}}}};
    }
    // The animator passed in must have id 10, or the Receiver's reference finds nothing. The two
    // children give curves different targets: Panel carries a Fader, Bare has no components
    // listed, and any other name is missing.
    static json Doc(json animator) {
        return {
            {"objects",
             {{{"id", 1},
               {"name", "Overlay"},
               {"components", {std::move(animator), {{"type", "Receiver"}, {"animator", 10}}}}},
              {{"id", 2}, {"name", "Panel"}, {"parent", 1}, {"components", {{{"type", "Fader"}}}}},
              {{"id", 3}, {"name", "Bare"}, {"parent", 1}}}}};
    }
    // An AssetError from BuildDocument goes straight to the caller, before anything is activated.
    // Doc makes a single root, so the first one is the whole tree; at() throws if there is none.
    GameObject* Build(const json& doc) {
        auto roots = assets::BuildDocument(doc, "test.json", engine.GetActiveScene());
        engine.ActivateNew(*roots.at(0));
        return roots[0];
    }
    // Looks only at the first object written, so it finds the animator on the given object and not
    // one on a child.
    static json AnimatorJson(const GameObject& obj) {
        const json doc = assets::WriteHierarchy(obj);
        for (const json& c : doc["objects"][0]["components"])
            if (c["type"] == "Animator") return c;
        // Becomes a JSON null, which equals no animator description.
        return nullptr;
    }
};

// Goes through the whole round: read, write, copy, write again, then play original and copy side
// by side.
TEST_F(AuthoringTest, SceneFileFieldsAreReadWrittenBackAndCopied) {
    GameObject* overlay = Build(Doc(Overlay()));
    auto* a = overlay->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(overlay->GetComponent<Receiver>()->animator, a);
    EXPECT_FLOAT_EQ(a->speed(), 1.5f);
    EXPECT_EQ(a->updateMode(), AnimatorUpdateMode::UnscaledTime);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    const AnimatorController& c = a->controller();
    ASSERT_EQ(c.states.size(), 3u);
    EXPECT_EQ(c.states[1].clip->curves[0].interpolation, Interpolation::Smooth);
    EXPECT_EQ(c.states[1].clip->curves[1].keys[0].value, 1) << "true reads as 1";
    // Compares pointers, not contents: LoadClip must hand back the very clip the state already
    // holds.
    EXPECT_EQ(c.states[2].clip, LoadClip("animations/Fade.json")) << "clip files are shared";
    EXPECT_FLOAT_EQ(c.states[2].clip->length, 0.5f) << "length defaults to the last key";

    // Written back: the same fields, and reading that again writes the same text.
    const json written = AnimatorJson(*overlay);
    // A clip that came from a file is written as its path again, while the inline clip of the
    // state before it is written out in full.
    EXPECT_EQ(written["states"][2]["clip"], "animations/Fade.json");
    EXPECT_EQ(written["states"][1]["clip"]["events"][0]["function"], "AnimEvent");
    EXPECT_EQ(written["anyState"], Overlay()["anyState"]);
    GameObject* copy = Instantiate(overlay);
    EXPECT_EQ(AnimatorJson(*copy), written);

    // The copy plays like the original, on its own children.
    auto* b = copy->GetComponent<Animator>();
    // The reference must point at the copy's own animator; a plain copy of the pointer would still
    // lead to the original's.
    EXPECT_EQ(copy->GetComponent<Receiver>()->animator, b);
    a->SetTrigger("Translate");
    b->SetTrigger("Translate");
    // Two frames at speed 1.5 make 0.375 s, short of the event at 0.5. The smooth curve gives x =
    // 8 * (3 * 0.375^2 - 2 * 0.375^3), about 2.53.
    Ticks(2);
    EXPECT_EQ(b->CurrentStateName(), "Transition");
    EXPECT_FLOAT_EQ(copy->transform().LocalPosition().x, overlay->transform().LocalPosition().x);
    // Without this, two objects that never moved would pass the comparison above.
    EXPECT_GT(copy->transform().LocalPosition().x, 0);
    Ticks(1);  // 3 x 1.5 / 8 = 0.5625 s: past the load point
    EXPECT_EQ(overlay->GetComponent<Receiver>()->calls, std::vector<std::string>{"AnimEvent"});
    EXPECT_EQ(copy->GetComponent<Receiver>()->calls, std::vector<std::string>{"AnimEvent"});
}

TEST_F(AuthoringTest, ScenesLoadedFromFilesShareTheirClipFiles) {
    json a = Overlay();
    json b = Overlay();
    // Id 10 is already taken by the first animator in the same document.
    b["id"] = 20;
    json doc = Doc(a);
    doc["objects"].push_back({{"id", 4}, {"name", "Second"}, {"components", {b}}});
    // The second animator's curves name a child Panel with a Fader, so it needs one of its own for
    // them to bind to.
    doc["objects"].push_back(
        {{"id", 5}, {"name", "Panel"}, {"parent", 4}, {"components", {{{"type", "Fader"}}}}});
    // The scene name "Menu" stands for this file under the assets root, so it is written, and the
    // assets installed, before the load.
    Write("scenes/Menu.json", doc);
    assets::Install(engine);
    engine.LoadSceneNow("Menu");
    auto animators = engine.FindAllActive<Animator>();
    ASSERT_EQ(animators.size(), 2u);
    for (Animator* x : animators) x->SetTrigger("Fade");
    Ticks(1);  // Fade plays at 1.5 x 2 = 3 x speed: 0.375 of 0.5 s
    // 0.375 s is three quarters of the way through the fade from 1 to 0, which leaves 0.25.
    for (Fader* f : engine.FindAllActive<Fader>()) EXPECT_FLOAT_EQ(f->alpha, 0.25f);
    EXPECT_EQ(animators[0]->controller().states[2].clip, animators[1]->controller().states[2].clip);
}

TEST_F(AuthoringTest, BadAnimatorsFailWithFileObjectAndField) {
    struct Case {
        std::string statesJson;  // the "states" list
        std::string expected;
    };
    // Ends with the opening quote of the field name; each expected text goes on from there and
    // closes the quote itself.
    const std::string prefix = "test.json: object 'Overlay' (id 1): field '";
    // Pastes the text in unchanged, so a case can pass an inline clip object or a quoted file
    // path.
    auto clipWith = [](const std::string& clip) {
        return R"([{"name": "A", "clip": )" + clip + "}]";
    };
    // The field path depends on where the fault lies. Inline clips are named from states[0] down,
    // a fault within a clip file is named by file and its own field, and a file that does not fit
    // the object gets the document's path with the file at the end.
    const Case cases[] = {
        {clipWith(R"({"curves": [{"property": "position.x", "keys": [[0.5, 1], [0.25, 0]]}]})"),
         "states[0].clip.curves[0].keys[1]': keys must be in time order"},
        {clipWith(R"({"curves": [{"property": "position.w", "keys": [[0, 1]]}]})"),
         "states[0].clip.curves[0].property': unknown animated property 'position.w'"},
        {clipWith(
             R"({"curves": [{"path": "Panel/Missing", "property": "position.x", "keys": [[0, 1]]}]})"),
         "states[0].clip.curves[0].path': no child 'Panel/Missing' under 'Overlay'"},
        {clipWith(R"({"curves": [{"path": "Bare", "property": "Fader.alpha", "keys": [[0, 1]]}]})"),
         "states[0].clip.curves[0].property': object 'Bare' has no component with 'Fader.alpha'"},
        {clipWith(
             R"({"curves": [{"property": "position.x", "interpolation": "cubic", "keys": [[0, 1]]}]})"),
         "states[0].clip.curves[0].interpolation': expected \"linear\", \"step\" or \"smooth\""},
        {clipWith(R"({"curves": [{"property": "position.x", "keys": [[0, 1, 2]]}]})"),
         "states[0].clip.curves[0].keys[0]': expected a key [time, value]"},
        {clipWith(R"({"curves": [{"property": "position.x", "keys": []}]})"),
         "states[0].clip.curves[0].keys': a curve needs at least one key"},
        {clipWith(R"({"length": 1, "events": [{"time": 1.5, "function": "Hit"}]})"),
         "states[0].clip.events[0].time': an event's time must lie within the clip"},
        {clipWith(R"({"events": [{"time": 0.5, "function": "Nope"}]})"),
         "states[0].clip.events[0].function': no component type receives event 'Nope'"},
        {clipWith(R"({"lenght": 1})"), "states[0].clip.lenght': unknown key"},
        {clipWith(R"("animations/Missing.json")"),
         "states[0].clip': assets/animations/Missing.json: not found"},
        {clipWith(R"("../outside.json")"),
         "states[0].clip': assets/../outside.json: not a path inside the assets folder"},
        {clipWith(R"("animations/Bad.json")"),
         "states[0].clip': assets/animations/Bad.json: field 'curves[0].keys[1]': keys must be in "
         "time order"},
        {clipWith(R"("animations/Ghosted.json")"),
         "states[0].clip.curves[0].path': no child 'Ghost' under 'Overlay' (clip file "
         "animations/Ghosted.json)"},
        {R"([{"name": "A", "next": "X"}])", "states[0].next': no state named 'X'"},
        {R"([{"name": "A", "transitions": [{"trigger": "T"}]}])",
         "states[0].transitions[0]': a transition needs a trigger and a state to go to"},
        {R"([{"name": "A", "speed": -1}])", "states[0].speed': expected a speed of 0 or more"},
        {R"([{"clip": null}])", "states[0].name': a state needs a name"},
    };
    for (const Case& c : cases) {
        json animator = {{"type", "Animator"}, {"id", 10}, {"states", json::parse(c.statesJson)}};
        try {
            Build(Doc(animator));
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.statesJson;
        } catch (const assets::AssetError& e) {
            // rfind with position 0 matches only at the very start, so this is a "begins with"
            // test and a message may go on after the expected text.
            EXPECT_EQ(std::string(e.what()).rfind(prefix + c.expected, 0), 0u)
                << e.what() << "\n  wanted: " << prefix << c.expected;
        }
    }
}

TEST_F(AuthoringTest, BadAnimatorFieldsOutsideStates) {
    // Each case holds only the fields that matter; they are merged into a minimal animator below.
    const std::pair<json, std::string> cases[] = {
        {{{"updateMode", "Fixed"}}, "field 'updateMode': expected \"Normal\" or \"UnscaledTime\""},
        {{{"speed", -2}}, "field 'speed': expected a speed of 0 or more"},
        {{{"defaultState", "Y"}, {"states", {{{"name", "A"}}}}},
         "field 'defaultState': no state named 'Y'"},
        {{{"anyState", {{{"trigger", "T"}, {"to", "Z"}}}}},
         "field 'anyState[0].to': no state named 'Z'"},
    };
    for (const auto& [fields, expected] : cases) {
        json animator = {{"type", "Animator"}, {"id", 10}};
        // Adds the case's keys to the type and id, and would replace a key of the same name.
        animator.update(fields);
        try {
            Build(Doc(animator));
            ADD_FAILURE() << "no error for " << fields.dump();
        } catch (const assets::AssetError& e) {
            // Searches anywhere in the message, so the file name in front of the object is not
            // checked here.
            EXPECT_NE(std::string(e.what()).find("object 'Overlay' (id 1): " + expected),
                      std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
}  // namespace animtest
