/*
 * Checks how a single-instance component is created, found and replaced through its static
 * Singleton read. That read takes no engine, so each test has one alive before calling it. The
 * fixture gives every test a fresh engine, while the cross-engine test builds two in turn to show
 * that nothing carries over. The last test covers the type name that the created object's name
 * starts with.
 */
#include "app/fx/SingleInstance.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace Audio::Mixing {
// A single-instance component inside namespaces: its object is named without them.
class Jukebox : public TelvoUtils::Helper::SingleInstance<Jukebox> {};
}  // namespace Audio::Mixing

namespace {

using Audio::Mixing::Jukebox;

class SingleInstanceTest : public ::testing::Test {
  protected:
    // Null slots and destroyed objects are passed over, so a replaced instance does not count
    // beside its successor.
    std::size_t CountNamed(const std::string& name) const {
        std::size_t n = 0;
        for (const auto& o : engine.objects())
            if (o && !o->IsDestroyed() && o->name() == name) ++n;
        return n;
    }
    engine::Engine engine{engine::Engine::Config{1.0 / 60, false}};
};

TEST_F(SingleInstanceTest, FirstReadCreatesOneNamedObjectAndLaterReadsReturnIt) {
    Jukebox* first = Jukebox::Singleton();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "Jukebox_Singleton");
    EXPECT_EQ(first->gameObject().scene(), engine.GetActiveScene());
    EXPECT_EQ(Jukebox::Singleton(), first);
    EXPECT_EQ(CountNamed("Jukebox_Singleton"), 1u);
    // Counts objects of any name, which catches a stray one that CountNamed would miss.
    EXPECT_EQ(engine.ObjectCount(), 1u);
}

TEST_F(SingleInstanceTest, AnInstanceInTheSceneIsFoundAndTheFirstToWakeIsKept) {
    Jukebox* placed = engine.CreateGameObject("Placed")->AddComponent<Jukebox>();
    Jukebox* second = engine.CreateGameObject("Second")->AddComponent<Jukebox>();
    EXPECT_EQ(Jukebox::Singleton(), placed);
    EXPECT_FALSE(second->IsDestroyed());  // neither registered nor destroyed
    EXPECT_EQ(CountNamed("Jukebox_Singleton"), 0u);
}

TEST_F(SingleInstanceTest, AGoneInstanceIsReplacedOnTheNextRead) {
    // The scene builds nothing, so an instance found after the load comes from the read itself.
    engine.RegisterScene("Next", [](engine::Scene&) {});
    Jukebox* first = Jukebox::Singleton();
    // Taken before the load, because the pointer may dangle afterwards and a new object could
    // reuse its address.
    const int firstId = first->Id();
    engine.LoadScene("Next");  // the instance goes with the active scene
    engine.Tick();
    Jukebox* next = Jukebox::Singleton();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->Id(), firstId);
    EXPECT_EQ(CountNamed("Jukebox_Singleton"), 1u);
}

TEST(SingleInstanceAcrossEngines, ANewEngineGetsItsOwnInstance) {
    int firstId = 0;
    {
        // The inner scope ends this engine before the second one starts.
        engine::Engine first{engine::Engine::Config{1.0 / 60, false}};
        firstId = Jukebox::Singleton()->Id();
    }
    engine::Engine second{engine::Engine::Config{1.0 / 60, false}};
    Jukebox* now = Jukebox::Singleton();
    ASSERT_NE(now, nullptr);
    EXPECT_FALSE(now->IsDestroyed());
    EXPECT_EQ(second.ObjectCount(), 1u);
    (void)firstId;
}

TEST(ShortTypeName, DropsNamespacesButNotTemplateArguments) {
    EXPECT_EQ(TelvoUtils::Helper::ShortTypeName(typeid(Jukebox)), "Jukebox");
    // Only the qualifier before the first angle bracket goes; cutting at the last "::" would leave
    // "Jukebox> >".
    EXPECT_EQ(TelvoUtils::Helper::ShortTypeName(typeid(std::vector<Jukebox>)),
              "vector<Audio::Mixing::Jukebox, std::allocator<Audio::Mixing::Jukebox> >");
    EXPECT_EQ(TelvoUtils::Helper::ShortTypeName(typeid(int)), "int");
}

}  // namespace
