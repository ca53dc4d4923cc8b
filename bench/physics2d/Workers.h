#pragma once
// The task systems the physics workers were chosen between, for bare worlds in the
// benchmarks: Box2D's own scheduler (a worker count and no callbacks), which the game uses,
// and enkiTS behind Box2D's task callbacks, the scheduler Box2D's own samples use (an
// upstream release, fetched like Box2D; linked into the benchmarks only).
#include <memory>

#include <box2d/box2d.h>

namespace bench2d {

enum class TaskSystem { Box2D, Enki };

class Workers {
  public:
    virtual ~Workers() = default;
    /// Points the world definition at this task system (threads >= 2).
    virtual void Attach(b2WorldDef& def) = 0;
    /// Around every b2World_Step.
    virtual void BeginStep() {}
    virtual void EndStep() {}

    /// A task system with `threads` threads, the calling one included; null for one.
    static std::unique_ptr<Workers> Make(TaskSystem kind, int threads);
};

}  // namespace bench2d
