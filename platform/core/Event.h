#pragma once
// Multicast notifications, split by who may do what:
//   Event<Args...>      the publisher's side: raises and clears; the class that raises it
//                       holds it privately
//   EventView<Args...>  what everyone else gets: subscribe only
//   Connection          one subscription (Connection.h); it ends when the connection dies
//
//   class Door : public Component {
//     public:
//       EventView<> Opened() { return opened_; }
//     private:
//       Event<> opened_;                  // opened_.Invoke() when it opens
//   };
//   Connection opened_ = door->Opened().Subscribe([this] { ... });  // a subscriber's member
//
// Handlers run in the order they were added; invoking an event without handlers does
// nothing. During an invoke, a handler added is first called by the next invoke, and one
// removed (disconnected, cleared, or its event destroyed) is not called any more, not even
// by the invoke under way. Either side may go first: connections of a destroyed event are
// inert, and a destroyed connection leaves its event.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Connection.h"

namespace engine {

namespace detail {

/// The handlers of one event, shared by the event and (weakly) its views and connections.
template <class... Args>
class HandlerList final : public SubscriberList {
  public:
    using Handler = std::function<void(Args...)>;

    std::uint64_t Add(Handler fn) {
        entries_.push_back(std::make_unique<Entry>(Entry{++lastId_, std::move(fn), true}));
        ++live_;
        return lastId_;
    }

    void Remove(std::uint64_t id) override {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i]->id != id || !entries_[i]->live) continue;
            Drop(i);
            return;
        }
    }

    bool Contains(std::uint64_t id) const override {
        for (const auto& e : entries_)
            if (e->id == id) return e->live;
        return false;
    }

    void Clear() {
        live_ = 0;
        if (invoking_ > 0) {
            for (auto& e : entries_) e->live = false;
            hasDropped_ = !entries_.empty();
            return;
        }
        // Out of the list before they are destroyed: their captures may leave it too.
        const std::vector<std::unique_ptr<Entry>> gone = std::move(entries_);
        entries_.clear();
    }

    std::size_t Count() const { return live_; }

    void Invoke(Args... args) {
        // Entries are only marked while an invoke runs and erased once the outermost one
        // ends, so indices hold; a handler lives on the heap, so adding one never moves the
        // one that is running.
        const std::size_t count = entries_.size();
        InvokeScope scope{*this};
        for (std::size_t i = 0; i < count; ++i) {
            Entry& e = *entries_[i];
            if (e.live) e.fn(args...);
        }
    }

  private:
    struct Entry {
        std::uint64_t id;
        Handler fn;
        bool live;
    };

    struct InvokeScope {
        HandlerList& list;
        explicit InvokeScope(HandlerList& l) : list(l) { ++list.invoking_; }
        ~InvokeScope() {
            if (--list.invoking_ == 0 && list.hasDropped_) list.EraseDropped();
        }
        InvokeScope(const InvokeScope&) = delete;
        InvokeScope& operator=(const InvokeScope&) = delete;
    };

    void Drop(std::size_t i) {
        entries_[i]->live = false;
        --live_;
        if (invoking_ > 0) {
            hasDropped_ = true;  // the handler may be the one running: erase it later
            return;
        }
        // Out of the list before it is destroyed: its captures may leave this list too.
        std::unique_ptr<Entry> gone = std::move(entries_[i]);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    }

    void EraseDropped() {
        hasDropped_ = false;
        std::vector<std::unique_ptr<Entry>> gone;
        std::vector<std::unique_ptr<Entry>> kept;
        kept.reserve(entries_.size());
        for (auto& e : entries_) (e->live ? kept : gone).push_back(std::move(e));
        entries_ = std::move(kept);
    }

    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t lastId_ = 0;
    std::size_t live_ = 0;
    int invoking_ = 0;
    bool hasDropped_ = false;
};

}  // namespace detail

template <class... Args>
class EventView;

/// The publisher's side of a notification. Neither copied nor moved: views and connections
/// refer to this one.
template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    /// An invoke under way (a handler destroyed the publisher) calls no further handler.
    ~Event() { list_->Clear(); }

    /// Adds a handler after those already there; it stays while the connection lives.
    Connection Subscribe(Handler h) { return View().Subscribe(std::move(h)); }
    /// Calls every handler in subscription order (see the top of this file).
    void Invoke(Args... args) const {
        if (list_->Count() == 0) return;
        const std::shared_ptr<List> keep = list_;  // a handler may destroy this event
        keep->Invoke(args...);
    }
    /// Ends every subscription; their connections become inert.
    void Clear() { list_->Clear(); }
    bool HasSubscribers() const { return list_->Count() > 0; }
    std::size_t Count() const { return list_->Count(); }

    /// The subscribe-only side, for everyone but the publisher.
    EventView<Args...> View() { return EventView<Args...>(*this); }

  private:
    friend class EventView<Args...>;
    using List = detail::HandlerList<Args...>;
    std::shared_ptr<List> list_ = std::make_shared<List>();
};

/// Subscribe-only access to an Event. Cheap to copy; one that outlives its event
/// subscribes nothing (the connection it returns is inert).
template <class... Args>
class EventView {
  public:
    using Handler = typename Event<Args...>::Handler;

    /// The view of `event`: converts implicitly, so a getter can return its event.
    EventView(Event<Args...>& event) : list_(event.list_) {}  // NOLINT: implicit on purpose

    /// Adds a handler after those already there; it stays while the connection lives.
    Connection Subscribe(Handler h) const {
        const std::shared_ptr<List> list = list_.lock();
        if (!list) return {};
        const std::uint64_t id = list->Add(std::move(h));
        return Connection(std::weak_ptr<detail::SubscriberList>(list), id);
    }
    bool HasSubscribers() const { return Count() > 0; }
    std::size_t Count() const {
        const std::shared_ptr<List> list = list_.lock();
        return list ? list->Count() : 0;
    }

  private:
    using List = detail::HandlerList<Args...>;
    std::weak_ptr<List> list_;
};

}  // namespace engine
