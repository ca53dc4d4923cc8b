/*
 * Walks a loaded level template and collects faults as text, without running the game. Each object
 * is checked for the components it carries, and the same walk counts spouts, containers and end
 * bars. Those totals can only be judged after the walk, and they are reported against the root
 * because no single object is to blame. Checking goes on after a fault, so one call reports as
 * many as it finds.
 */
#include "tools/level_check/LevelValidation.h"

#include <functional>

#include "app/play/FluidEmitter.h"
#include "app/play/LevelEndDropletCounter.h"
#include "app/play/Multiplier.h"
#include "app/play/StickBlend.h"
#include "app/startup/Level.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics2d/Bodies2D.h"

namespace droplets {
namespace {

// Visits the object itself before its children, depth first, so faults come out in hierarchy
// order.
void ForEach(const engine::GameObject& o, const std::function<void(const engine::GameObject&)>& f) {
    f(o);
    for (engine::Transform* child : o.transform().Children()) ForEach(child->gameObject(), f);
}

}  // namespace

std::vector<std::string> ValidateLevel(const engine::GameObject& root, const std::string& file) {
    std::vector<std::string> faults;
    auto fault = [&](const engine::GameObject& o, const std::string& field,
                     const std::string& what) {
        faults.push_back(file + ": object '" + o.name() + "': field '" + field + "': " + what);
    };
    if (!root.GetComponent<Level>()) fault(root, "Level", "the root carries no Level component");
    int emitters = 0, counters = 0, endBars = 0;
    ForEach(root, [&](const engine::GameObject& o) {
        // The component checks are independent of each other, so an object that carries several of
        // these types is tested for each.
        if (auto* e = o.GetComponent<FluidEmitter>()) {
            ++emitters;
            if (!e->Fluid) fault(o, "Fluid", "no droplet template");
            if (!e->SpawnReferencePos) fault(o, "SpawnReferencePos", "no nozzle");
            if (e->EmissionCount < 1) fault(o, "EmissionCount", "must be at least 1");
            if (e->frequency <= 0) fault(o, "frequency", "must be above 0");
        }
        if (auto* m = o.GetComponent<Multiplier>()) {
            if (m->multiplyCount < 1) fault(o, "multiplyCount", "must be at least 1");
            auto* trigger = o.GetComponent<engine::physics2d::Collider2D>();
            // A missing collider and a solid one give the same fault; the null test has to come
            // first.
            if (!trigger || !trigger->isTrigger)
                fault(o, "isTrigger", "a gate needs a trigger area");
        }
        if (auto* c = o.GetComponent<LevelEndDropletCounter>()) {
            ++counters;
            if (c->max < 1) fault(o, "max", "must be at least 1");
            if (!c->StickBlend) fault(o, "StickBlend", "no bar to break");
            auto* trigger = o.GetComponent<engine::physics2d::Collider2D>();
            if (!trigger || !trigger->isTrigger)
                fault(o, "isTrigger", "a container needs a trigger area");
        }
        if (auto* s = o.GetComponent<StickBlend>()) {
            if (s->isLevelEnd) ++endBars;
            if (!s->EdgeCollider) fault(o, "EdgeCollider", "no collider to bend");
            if (!s->Broken) fault(o, "Broken", "no broken bar to show");
            // Equal sizes pass: 5 bend points need a collider with at least 5 points. The pointer
            // is tested again because the missing collider above is reported without leaving the
            // function.
            if (s->EdgeCollider && s->EdgeCollider->points.size() < s->ColliderPoints.size())
                fault(o, "ColliderPoints", "more bend points than the collider has");
        }
    });
    if (emitters == 0) fault(root, "FluidEmitter", "the level has no spout");
    if (counters == 0) fault(root, "LevelEndDropletCounter", "the level has no container");
    // Both none and two or more are faults, unlike the spouts and containers, where one or more is
    // enough.
    if (endBars != 1) fault(root, "isLevelEnd", "exactly one bar must end the level");
    return faults;
}

}  // namespace droplets
