// A copy taken from the pool is the copy its template's file would give: pooled copies are
// made from a prepared prototype, not by building the file again, and must not differ in
// objects, components, fields, references, lifecycle or body from one built fresh.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/assets/Document.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Prototype.h"
#include "platform/assets/Registry.h"
#include "platform/core/Engine.h"
#include "platform/physics2d/Bodies2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/pool/ObjectPool.h"

using namespace engine;

namespace {
struct Lamp : Component {};

struct Tally : Component {
    std::string label;
    int step = 0;
    Lamp* lamp = nullptr;
    GameObject* light = nullptr;
    int wakes = 0;
    int starts = 0;
    void Wake() override { ++wakes; }
    void Start() override { ++starts; }
};

void RegisterTypes() {
    assets::Register<Lamp>("Lamp");
    assets::Register<Tally>("Tally")
        .Field("label", &Tally::label)
        .Field("step", &Tally::step)
        .OptionalField("lamp", &Tally::lamp)
        .OptionalField("light", &Tally::light);
}

constexpr const char* kDropFile = DROPLETS_TEST_DATA "/assets/resources/Templates/Drop.json";

struct PooledCopyTest : ::testing::Test {
    Engine engine{Engine::Config{1.0 / 60, false}};
    GameObject* templ = nullptr;

    PooledCopyTest() {
        physics2d::Install(engine);
        RegisterTypes();
        assets::SetAssetsRoot(DROPLETS_TEST_DATA "/assets");
        templ = Resources::Load(engine, "Templates/Drop");
        pool::Preload(templ, 4);
    }
    ~PooledCopyTest() override { assets::ClearResourceCache(engine); }

    GameObject* BuildFresh(const Vec3& at) {
        const auto doc = assets::ReadJsonFile(kDropFile, "Drop.json");
        GameObject* o = assets::BuildDocument(doc, "Drop.json", engine.GetActiveScene(),
                                              assets::ReferenceCheck::Skip)
                            .front();
        o->SetName(templ->name() + "(Clone)");
        o->transform().SetPosition(at);
        engine.ActivateNew(*o);
        return o;
    }
};

// Numbers to six places: a rotation set through a parent comes back with float noise.
void Round(nlohmann::json& j) {
    if (j.is_number_float()) j = std::round(j.get<double>() * 1e6) / 1e6;
    if (j.is_structured())
        for (auto& e : j) Round(e);
}

// The hierarchy as its file would be written, with the root's placement left out.
nlohmann::json Written(GameObject& o) {
    nlohmann::json j = assets::WriteHierarchy(o);
    j["objects"][0].erase("position");
    Round(j);
    return j;
}

struct Case {
    const char* what;
    // `fresh` stands `apart` to the right of `pooled`, so that they never touch.
    std::function<void(GameObject& pooled, GameObject& fresh, float apart)> check;
};

const Case kCases[] = {
    {"the same objects, names, flags, layers and placement below the root, the same "
     "components in order, enabled as authored, the same fields (written as a file)",
     [](GameObject& p, GameObject& f, float) {
         EXPECT_EQ(Written(p).dump(1), Written(f).dump(1));
     }},
    {"references inside the template point at the copy's own objects and components",
     [](GameObject& p, GameObject&, float) {
         auto* t = p.GetComponent<Tally>();
         ASSERT_NE(t, nullptr);
         GameObject& shine = p.transform().GetChild(0)->gameObject();
         GameObject& spark = p.transform().GetChild(1)->gameObject();
         EXPECT_EQ(t->lamp, shine.GetComponent<Lamp>());
         EXPECT_EQ(t->light, &spark);
     }},
    {"its fields hold the file's values",
     [](GameObject& p, GameObject&, float) {
         auto* t = p.GetComponent<Tally>();
         EXPECT_EQ(t->label, "drop");
         EXPECT_EQ(t->step, 3);
         EXPECT_EQ(p.layer(), 5);
         EXPECT_NEAR(p.transform().LocalScale().x, 1.5f, 1e-6);
     }},
    {"its lifecycle starts when it is taken: woke once, enabled ones only, then started",
     [](GameObject& p, GameObject& f, float) {
         Engine::Current().Tick();
         std::vector<Tally*> pt, ft;
         p.GetComponents(pt);
         f.GetComponents(ft);
         ASSERT_EQ(pt.size(), 2u);
         ASSERT_EQ(ft.size(), 2u);
         for (std::size_t i = 0; i < 2; ++i) {
             EXPECT_EQ(pt[i]->wakes, ft[i]->wakes) << i;
             EXPECT_EQ(pt[i]->starts, ft[i]->starts) << i;
         }
         EXPECT_EQ(pt[0]->wakes, 1);
         EXPECT_EQ(pt[1]->starts, 0);  // disabled in the file
     }},
    {"its body is made with the template's settings: it falls and spins as a fresh one",
     [](GameObject& p, GameObject& f, float apart) {
         auto* pb = p.GetComponent<physics2d::Rigidbody2D>();
         auto* fb = f.GetComponent<physics2d::Rigidbody2D>();
         ASSERT_FALSE(pb->id().IsNull());
         pb->AddForce(Vec2(3, 0));
         fb->AddForce(Vec2(3, 0));
         pb->SetAngularVelocity(2);
         fb->SetAngularVelocity(2);
         for (int i = 0; i < 30; ++i) Engine::Current().Tick();
         EXPECT_NEAR(p.transform().Position().x + apart, f.transform().Position().x, 1e-5);
         EXPECT_NEAR(p.transform().Position().y, f.transform().Position().y, 1e-5);
         EXPECT_NEAR(pb->velocity().y, fb->velocity().y, 1e-5);
         EXPECT_NEAR(pb->velocity().x, fb->velocity().x, 1e-5);
         EXPECT_NEAR(pb->angularVelocity(), fb->angularVelocity(), 1e-5);
         EXPECT_GT(10 - p.transform().Position().y, 0.01f);  // it did fall
     }},
};

TEST_F(PooledCopyTest, ATakenCopyIsTheCopyTheFileWouldGive) {
    // The template's copies come from a prototype, not from the file built again.
    ASSERT_NE(assets::Prototype::Prepare(*templ), nullptr);
    // A new pair per case, each in columns of its own: the later cases run frames, and
    // more pairs than the pool preloaded also check the copies made on demand.
    float x = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        GameObject* pooled = pool::Spawn(templ, Vec3(x, 10, 0), Quat(1, 0, 0, 0));
        GameObject* fresh = BuildFresh(Vec3(x + 2, 10, 0));
        c.check(*pooled, *fresh, 2);
        x += 5;
    }
}

TEST_F(PooledCopyTest, CopiesWaitingInThePoolHaveNotWokenAndHaveNoBody) {
    pool::Preload(templ, 1);
    GameObject* waiting = nullptr;
    for (const auto& o : engine.objects())
        if (o && o->name() == "Drop(Clone)" && !o->activeSelf()) waiting = o.get();
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->GetComponent<Tally>()->wakes, 0);
    EXPECT_TRUE(waiting->GetComponent<physics2d::Rigidbody2D>()->id().IsNull());
}

}  // namespace
