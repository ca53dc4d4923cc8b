#pragma once
// Scene hooks: functions called with a scene at one point of its load (built, activated),
// in the order they were added. Each user adds its own hook and may remove it again, so
// one user never switches off another's.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/SceneHookHandle.h"

namespace engine {

class Scene;

class SceneHookList {
  public:
    using Hook = std::function<void(Scene&)>;

    SceneHookHandle Add(Hook hook);
    void Remove(SceneHookHandle handle);
    /// Calls every hook; one added meanwhile waits for the next call, one removed is skipped.
    void Run(Scene& scene);

  private:
    struct Entry {
        std::uint64_t id;
        Hook hook;  // empty once removed during a run
    };
    std::vector<Entry> hooks_;
    std::uint64_t lastId_ = 0;
    int running_ = 0;
};

}  // namespace engine
