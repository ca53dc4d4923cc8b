#pragma once
// One subscription to an Event (see Event.h). Move-only; destroying it, assigning another
// to it or calling Disconnect ends the subscription. Hold it as a member of the subscriber,
// so the subscription ends with the subscriber. Either side may go first: a connection
// whose event is gone is inert.
//
//   Connection fingerDown_ = input.onFingerDown().Subscribe([this](int, Vec2) { ... });
#include <cstdint>
#include <memory>

namespace engine {

namespace detail {
/// What a connection sees of its event's handler list: only the right to leave it.
class SubscriberList {
  public:
    virtual ~SubscriberList() = default;
    /// Removes the handler `id`; unknown ids (already removed, cleared) are ignored.
    virtual void Remove(std::uint64_t id) = 0;
    /// True while the handler `id` is subscribed.
    virtual bool Contains(std::uint64_t id) const = 0;
};
}  // namespace detail

class [[nodiscard]] Connection {
  public:
    /// A connection to nothing.
    Connection() = default;
    /// Made by Event::Subscribe.
    Connection(std::weak_ptr<detail::SubscriberList> list, std::uint64_t id)
        : list_(std::move(list)), id_(id) {}
    Connection(Connection&& other) noexcept;
    /// Ends this subscription, then takes over `other`'s.
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    /// Ends the subscription; the handler is not called again, not even by an invoke under
    /// way. Does nothing when already disconnected or when the event is gone.
    void Disconnect();
    /// True while the handler is subscribed (false once the event is cleared or gone).
    bool Connected() const;

  private:
    std::weak_ptr<detail::SubscriberList> list_;
    std::uint64_t id_ = 0;
};

}  // namespace engine
