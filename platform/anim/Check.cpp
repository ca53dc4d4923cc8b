// Checks of clips and state graphs, shared by the loader (which reports file, object and
// field) and SetController (which throws).
#include <cmath>
#include <unordered_set>

#include "platform/anim/AnimInternal.h"

namespace engine::anim {
namespace {

// Validates animation data and returns the first fault found, or nullopt when there is none.
// CheckClip looks at one clip alone. CheckController collects the state names and runs CheckClip
// on the states' clips, then checks the names that refer to states and, given an owner, the
// objects and components behind the curves. Playback relies on the results, such as ordered events
// and state names that resolve. Field paths are built from the inside out with At and Index.
std::string At(const std::string& prefix, const std::string& field) {
    return prefix.empty() ? field : prefix + "." + field;
}
std::string Index(const std::string& list, std::size_t i) {
    return list + "[" + std::to_string(i) + "]";
}

bool Finite(float v) {
    return std::isfinite(v);
}

std::optional<Issue> CheckTransitions(const std::vector<Transition>& list, const std::string& field,
                                      const std::unordered_set<std::string>& names) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Transition& t = list[i];
        if (t.trigger.empty())
            return Issue{Index(field, i) + ".trigger", "a transition needs a trigger"};
        // An empty target fails here too, because CheckController lets no empty name into the set.
        // A checked transition therefore resolves to a real state index.
        if (!names.count(t.to))
            return Issue{Index(field, i) + ".to", "no state named '" + t.to + "'"};
    }
    return std::nullopt;
}

std::optional<Issue> CheckBindings(const Clip& clip, const std::string& prefix, GameObject& owner,
                                   const std::string& clipFile) {
    const std::string where = clipFile.empty() ? "" : " (clip file " + clipFile + ")";
    for (std::size_t k = 0; k < clip.curves.size(); ++k) {
        const Curve& c = clip.curves[k];
        GameObject* target = FindChild(owner, c.path);
        if (!target)
            return Issue{At(prefix, Index("curves", k) + ".path"),
                         "no child '" + c.path + "' under '" + owner.name() + "'" + where};
        const PropertyDesc* p = FindProperty(c.property);
        // An unknown property is passed over here, since CheckClip has already refused it. A
        // property without a find function belongs to the object itself and needs no component.
        if (p && p->find && !p->find(*target))
            return Issue{At(prefix, Index("curves", k) + ".property"),
                         "object '" + target->name() + "' has no component with '" + c.property +
                             "'" + where};
    }
    return std::nullopt;
}

}  // namespace

std::optional<Issue> CheckClip(const Clip& clip) {
    // Finite comes first because NaN < 0 is false, so a NaN length would pass the range test
    // alone.
    if (!Finite(clip.length) || clip.length < 0)
        return Issue{"length", "expected a length of 0 seconds or more"};
    for (std::size_t k = 0; k < clip.curves.size(); ++k) {
        const Curve& c = clip.curves[k];
        const std::string f = Index("curves", k);
        if (!FindProperty(c.property))
            return Issue{f + ".property", "unknown animated property '" + c.property + "'"};
        if (c.keys.empty()) return Issue{f + ".keys", "a curve needs at least one key"};
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            if (!Finite(c.keys[i].time) || !Finite(c.keys[i].value))
                return Issue{Index(f + ".keys", i), "expected finite numbers"};
            // Equal times are allowed: keys at 0, 1, 1 and 2 make a jump at 1.
            if (i > 0 && c.keys[i].time < c.keys[i - 1].time)
                return Issue{Index(f + ".keys", i), "keys must be in time order"};
        }
    }
    for (std::size_t i = 0; i < clip.events.size(); ++i) {
        const ClipEvent& e = clip.events[i];
        const std::string f = Index("events", i);
        if (!Finite(e.time) || e.time < 0 || e.time > clip.length)
            return Issue{f + ".time", "an event's time must lie within the clip (0 to length)"};
        // Playback walks the events with an index that only moves forward within a loop, so an
        // event placed after a later one would fire late.
        if (i > 0 && e.time < clip.events[i - 1].time)
            return Issue{f + ".time", "events must be in time order"};
        if (!HasAnimEvent(e.function))
            return Issue{f + ".function", "no component type receives event '" + e.function + "'"};
    }
    return std::nullopt;
}

std::optional<Issue> CheckController(const AnimatorController& c, GameObject* owner) {
    std::unordered_set<std::string> names;
    for (std::size_t i = 0; i < c.states.size(); ++i) {
        const AnimatorState& s = c.states[i];
        const std::string f = Index("states", i);
        if (s.name.empty()) return Issue{f + ".name", "a state needs a name"};
        if (!names.insert(s.name).second) return Issue{f + ".name", "state name used twice"};
        if (!Finite(s.speed) || s.speed < 0)
            return Issue{f + ".speed", "expected a speed of 0 or more"};
        if (s.clip) {
            if (auto issue = CheckClip(*s.clip)) {
                // CheckClip knows nothing of the state, so its "curves[0].keys" becomes
                // "states[1].clip.curves[0].keys" here.
                issue->field = At(f + ".clip", issue->field);
                return issue;
            }
        }
    }
    // A second pass, because next and the transitions may name states that come later in the list;
    // the set of names must be complete first.
    for (std::size_t i = 0; i < c.states.size(); ++i) {
        const AnimatorState& s = c.states[i];
        const std::string f = Index("states", i);
        if (!s.next.empty() && !names.count(s.next))
            return Issue{f + ".next", "no state named '" + s.next + "'"};
        if (auto issue = CheckTransitions(s.transitions, f + ".transitions", names)) return issue;
        if (owner && s.clip)
            if (auto issue = CheckBindings(*s.clip, f + ".clip", *owner, s.clipFile)) return issue;
    }
    if (auto issue = CheckTransitions(c.anyState, "anyState", names)) return issue;
    // An empty defaultState is valid; ApplyController then starts with state 0.
    if (!c.defaultState.empty() && !names.count(c.defaultState))
        return Issue{"defaultState", "no state named '" + c.defaultState + "'"};
    return std::nullopt;
}

}  // namespace engine::anim
