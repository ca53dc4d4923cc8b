/*
 * Keeps the systems sorted by order as they are added, so a pass needs no sorting; an order
 * changed later takes effect only at the next Add.
 */
#include "platform/core/SystemList.h"

#include <algorithm>

namespace engine {

void SystemList::Add(std::shared_ptr<System> s) {
    systems_.push_back(std::move(s));
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->order < b->order; });
}

void SystemList::Remove(System* s) {
    systems_.erase(std::remove_if(systems_.begin(), systems_.end(),
                                  [s](const auto& p) { return p.get() == s; }),
                   systems_.end());
}

}  // namespace engine
