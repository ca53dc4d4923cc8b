#pragma once
// Multicast notifications: handlers are called in the order they were added; invoking
// an event without handlers does nothing.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// Identifies one subscription so it can be removed again.
using SubscriptionId = std::uint64_t;

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    /// Adds a handler; returns the id that removes it.
    SubscriptionId Add(Handler h) {
        handlers_.push_back({++lastId_, std::move(h)});
        return lastId_;
    }
    /// Removes the handler with this id; unknown ids are ignored.
    void Remove(SubscriptionId id) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
            if (it->id == id) {
                handlers_.erase(it);
                return;
            }
        }
    }
    /// Drops every handler.
    void Clear() { handlers_.clear(); }
    /// Replaces every handler by this one (assignment of a delegate).
    SubscriptionId Set(Handler h) {
        Clear();
        return Add(std::move(h));
    }
    bool HasSubscribers() const { return !handlers_.empty(); }
    std::size_t Count() const { return handlers_.size(); }

    /// Calls every handler in subscription order. A handler may add or remove handlers;
    /// the call goes to the handlers present when it began.
    void Invoke(Args... args) const {
        if (handlers_.empty()) return;
        auto snapshot = handlers_;
        for (auto& h : snapshot) h.fn(args...);
    }

  private:
    struct Entry {
        SubscriptionId id;
        Handler fn;
    };
    std::vector<Entry> handlers_;
    SubscriptionId lastId_ = 0;
};

}  // namespace engine
