// Edge chains: separate two-sided b2EdgeShapes against the adapter's double chain (cost,
// and bumps at the joins while rolling), and replacing a bar's points every frame in place
// against rebuilding the chain.
//   bench_physics2d --benchmark_filter='Edge'
#include <cmath>
#include <unordered_map>

#include "bench/physics2d/BenchRun.h"

namespace bench2d {
namespace {

void EdgeFormContainer(benchmark::State& state) {
    const bool stream = state.range(0) != 0;
    const EdgeForm form = state.range(1) != 0 ? EdgeForm::EdgeSet : EdgeForm::DoubleChain;
    const p2::WorldDef def;
    const Settings s{.count = 3000,
                     .radius = 0.25f,
                     .continuous = def.continuous,
                     .velocityIterations = def.velocityIterations,
                     .positionIterations = def.positionIterations};
    const Layout layout = ContainerLayout(s.count, s.radius, stream);
    BareScene scene(layout, s, form);
    RunContainer(state, scene, layout, s.count, stream);
}
BENCHMARK(EdgeFormContainer)
    ->ArgNames({"stream", "edge_set"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->UseManualTime()
    ->Iterations(kMeasuredSteps)
    ->Unit(benchmark::kMillisecond);

// Counts how often each droplet starts touching the course, judged at the end of each step
// (Box2D may end one segment's contact before it begins the next within a step): 1 a droplet
// is a smooth roll, more are bumps at the joins.
class TouchCounter final : public b2ContactListener {
  public:
    explicit TouchCounter(const b2Body* course) : course_(course) {}
    void BeginContact(b2Contact* c) override {
        if (const b2Body* d = Droplet(c)) ++touches_[d].contacts;
    }
    void EndContact(b2Contact* c) override {
        if (const b2Body* d = Droplet(c)) --touches_[d].contacts;
    }
    void AfterStep() {
        for (auto& [body, t] : touches_) {
            begins += t.contacts > 0 && !t.wasTouching;
            t.wasTouching = t.contacts > 0;
        }
    }
    long begins = 0;

  private:
    struct Touch {
        int contacts = 0;
        bool wasTouching = false;
    };
    const b2Body* Droplet(b2Contact* c) const {
        const b2Body* a = c->GetFixtureA()->GetBody();
        const b2Body* b = c->GetFixtureB()->GetBody();
        return a == course_ ? b : b == course_ ? a : nullptr;
    }
    const b2Body* course_;
    std::unordered_map<const b2Body*, Touch> touches_;
};

void EdgeFormRolling(benchmark::State& state) {
    const EdgeForm form = state.range(0) != 0 ? EdgeForm::EdgeSet : EdgeForm::DoubleChain;
    const float r = 0.25f, kink = static_cast<float>(state.range(1)) / 1000.0f;
    b2World world(b2Vec2(0.0f, -9.81f));
    b2BodyDef courseDef;
    b2Body* course = world.CreateBody(&courseDef);
    // A long 6-degree slope with a join every 0.5 m, each vertex off the line by +-kink:
    // an outline taken from a mesh is never quite straight.
    std::vector<vec2> floor;
    for (int i = 0; i <= 200; ++i) {
        const float x = 0.5f * static_cast<float>(i);
        floor.push_back({x, -0.1f * x + (i % 2 ? kink : -kink)});
    }
    AddPolyline(course, floor, form);
    TouchCounter counter(course);
    world.SetContactListener(&counter);
    int released = 0;
    for (auto _ : state) {
        for (int step = 0; step < 2400; ++step) {
            if (step % 40 == 0 && released < 30) {  // one at a time, far apart
                b2BodyDef bd;
                bd.type = b2_dynamicBody;
                bd.position = {1.0f, -0.1f + r + 0.01f};
                b2CircleShape c;
                c.m_radius = r;
                world.CreateBody(&bd)->CreateFixture(&c, 1.0f);
                ++released;
            }
            world.Step(kDt, 8, 3);
            counter.AfterStep();
        }
    }
    state.counters["begins_per_drop"] = static_cast<double>(counter.begins) / released;
}
BENCHMARK(EdgeFormRolling)
    ->ArgNames({"edge_set", "kink_mm"})
    ->ArgsProduct({{0, 1}, {0, 2, 10}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A bar under a resting pile, bent a little every frame.
void EdgePointsPerFrame(benchmark::State& state) {
    const bool rebuild = state.range(0) != 0;
    const float r = 0.25f;
    p2::World world;
    const p2::BodyId level = world.CreateBody({});
    auto bar = [](float t) {
        std::vector<vec2> p;
        for (int k = 0; k <= 20; ++k) {
            const float x = -6.0f + 0.6f * static_cast<float>(k), u = x / 6.0f;
            p.push_back({x, -(0.3f + 0.2f * std::sin(t)) * (1.0f - u * u)});
        }
        return p;
    };
    p2::ShapeId barShape = world.CreateEdgeChain(level, {}, bar(0.0f));
    world.CreateEdgeChain(level, {}, std::vector<vec2>{{-6.0f, 8.0f}, {-6.0f, 0.0f}});
    world.CreateEdgeChain(level, {}, std::vector<vec2>{{6.0f, 0.0f}, {6.0f, 8.0f}});
    for (int i = 0; i < 300; ++i) {
        const p2::BodyId d =
            world.CreateBody({.type = p2::BodyType::Dynamic,
                              .position = {-5.7f + 0.55f * static_cast<float>(i % 21),
                                           0.3f + 0.55f * static_cast<float>(i / 21)}});
        world.CreateCircle(d, {.enableContactEvents = false}, {.radius = r});
    }
    for (int i = 0; i < 180; ++i) world.Step(kDt);
    double pointsSeconds = 0.0;
    long begins = 0, frames = 0;
    for (auto _ : state) {
        const std::vector<vec2> points = bar(0.02f * static_cast<float>(frames++));
        const double t0 = ThreadSeconds();
        if (rebuild) {
            world.DestroyShape(barShape);
            barShape = world.CreateEdgeChain(level, {}, points);
        } else {
            world.SetEdgePoints(barShape, points);
        }
        const double t1 = ThreadSeconds();
        world.Step(kDt);
        pointsSeconds += t1 - t0;
        state.SetIterationTime(ThreadSeconds() - t0);
        begins += static_cast<long>(world.CollisionEvents().size());
    }
    state.counters["points_us"] = 1e6 * pointsSeconds / static_cast<double>(frames);
    state.counters["bar_begins_per_frame"] =
        static_cast<double>(begins) / static_cast<double>(frames);
}
BENCHMARK(EdgePointsPerFrame)
    ->ArgNames({"rebuild"})
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench2d
