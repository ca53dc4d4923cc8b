/*
 * Moves and ends subscriptions so that at most one Connection holds a given list and id pair.
 */
#include "platform/core/Connection.h"

#include <utility>

namespace engine {

Connection::Connection(Connection&& other) noexcept
    : list_(std::move(other.list_)), id_(std::exchange(other.id_, 0)) {
    other.list_.reset();
}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        // The old subscription must end before its id is overwritten, or nothing here could remove
        // that handler any more.
        Disconnect();
        list_ = std::move(other.list_);
        other.list_.reset();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void Connection::Disconnect() {
    // Reset first: a handler that ends its own subscription may run this again.
    const std::shared_ptr<detail::SubscriberList> list = list_.lock();
    list_.reset();
    const std::uint64_t id = std::exchange(id_, 0);
    // The local shared pointer keeps the list alive throughout Remove.
    if (list && id) list->Remove(id);
}

bool Connection::Connected() const {
    const std::shared_ptr<detail::SubscriberList> list = list_.lock();
    return list && id_ && list->Contains(id_);
}

}  // namespace engine
