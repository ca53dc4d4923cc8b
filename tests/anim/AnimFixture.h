#pragma once
// Shared fixture of the animation tests: an engine with frames of exactly 1/8 s (so clip
// times add up exactly), a log sink to read warnings, and small components that receive
// events and carry an extra animatable float.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Anim.h"
#include "platform/core/Engine.h"
#include "platform/core/Error.h"
#include "platform/log/Log.h"

namespace animtest {

using namespace engine;
using namespace engine::anim;

constexpr float kFrame = 0.125f;

/// Receives clip events "Hit" and "AnimEvent" and records the animator's time at each.
struct Receiver : Component {
    Animator* animator = nullptr;
    std::vector<std::string> calls;
    std::vector<float> times;
    std::function<void(Receiver&)> onAnimEvent;  // what the load point does
    void Hit() { Record("Hit"); }
    void AnimEvent() {
        Record("AnimEvent");
        if (onAnimEvent) onAnimEvent(*this);
    }
    void Record(const char* what) {
        calls.emplace_back(what);
        times.push_back(animator ? animator->StateTime() : -1.0f);
    }
};

/// Counts "Tick" events without allocating (for the allocation test).
struct Counter : Component {
    int ticks = 0;
    void Tick() { ++ticks; }
};

/// A component of "another module" with a float that only a registered property reaches.
struct Fader : Component {
    float alpha = 1;
    Color tint{1, 1, 1, 1};
};

inline void RegisterTestTypes() {
    RegisterAnimTypes();
    RegisterAnimEvent<Receiver>("Hit", &Receiver::Hit);
    RegisterAnimEvent<Receiver>("AnimEvent", &Receiver::AnimEvent);
    RegisterAnimEvent<Counter>("Tick", &Counter::Tick);
    RegisterAnimProperty<Fader>(
        "Fader.alpha", [](const Fader& f) { return f.alpha; },
        [](Fader& f, float v) { f.alpha = v; });
    RegisterAnimColor<Fader>(
        "Fader.tint", [](const Fader& f) { return f.tint; },
        [](Fader& f, const Color& c) { f.tint = c; });
}

inline Curve MakeCurve(std::string path, std::string property, std::vector<Key> keys,
                       Interpolation mode = Interpolation::Linear) {
    return Curve{std::move(path), std::move(property), mode, std::move(keys)};
}

inline std::shared_ptr<const Clip> MakeClip(float length, bool loop, std::vector<Curve> curves,
                                            std::vector<ClipEvent> events = {}) {
    return std::make_shared<const Clip>(Clip{length, loop, std::move(curves), std::move(events)});
}

inline AnimatorState MakeState(std::string name, std::shared_ptr<const Clip> clip,
                               std::string next = "", float speed = 1,
                               std::vector<Transition> transitions = {}) {
    AnimatorState s;
    s.name = std::move(name);
    s.clip = std::move(clip);
    s.next = std::move(next);
    s.speed = speed;
    s.transitions = std::move(transitions);
    return s;
}

struct AnimTest : ::testing::Test {
    Engine engine{Engine::Config{kFrame, false}};
    std::shared_ptr<log::MemorySink> logs = std::make_shared<log::MemorySink>();

    AnimTest() {
        anim::Install(engine);
        RegisterTestTypes();
        log::AddSink(logs);
    }
    ~AnimTest() override {
        engine.Clear();
        log::RemoveSink(logs);
    }

    /// An object with an Animator playing `controller` and a Receiver wired to it.
    Animator* MakeAnimator(GameObject* obj, AnimatorController controller) {
        auto* a = obj->AddComponent<Animator>();
        a->SetController(std::move(controller));
        obj->AddComponent<Receiver>()->animator = a;
        return a;
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) engine.Tick();
    }
    int WarningsContaining(const std::string& text) const {
        int n = 0;
        for (const auto& e : logs->entries)
            if (e.level == log::Level::Warning && e.line.find(text) != std::string::npos) ++n;
        return n;
    }
};

}  // namespace animtest
