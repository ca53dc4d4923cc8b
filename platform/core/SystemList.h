#pragma once
// The engine's systems, kept by order (equal orders run in the order they were added).
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/System.h"

namespace engine {

class SystemList {
  public:
    void Add(std::shared_ptr<System> s);
    void Remove(System* s);
    /// Calls `visit(system, state)` on each in order until it returns true.
    void Visit(bool (*visit)(System&, void*), void* state) const {
        for (auto& s : systems_)
            if (visit(*s, state)) return;
    }
    /// Calls `f(system)` on each; a system added meanwhile runs in the same pass.
    template <class F>
    void Each(F&& f) const {
        for (std::size_t i = 0; i < systems_.size(); ++i) f(*systems_[i]);
    }

  private:
    std::vector<std::shared_ptr<System>> systems_;
};

}  // namespace engine
