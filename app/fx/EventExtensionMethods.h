#pragma once
// Null-safe calls: invoking a callback that nobody set, or disposing of nothing, is not an
// error. Works with plain callbacks (std::function), multicast events (engine::Event) and
// pointers to events.
#include <functional>
#include <utility>

#include "platform/core/Event.h"

namespace Telvo::Utils::EventExtensionMethods {

/// Calls `source` when it is set.
inline void SafeInvoke(const std::function<void()>& source) {
    if (source) source();
}

/// Calls `source` with `value` when it is set.
template <class T, class V>
void SafeInvoke(const std::function<void(T)>& source, V&& value) {
    if (source) source(std::forward<V>(value));
}

/// Raises `source` when it has subscribers.
inline void SafeInvoke(const engine::Event<>& source) {
    if (source.HasSubscribers()) source.Invoke();
}

/// Raises `source` with `value` when it has subscribers.
template <class T, class V>
void SafeInvoke(const engine::Event<T>& source, V&& value) {
    if (source.HasSubscribers()) source.Invoke(std::forward<V>(value));
}

/// Raises the event `source` points at, when there is one and it has subscribers.
template <class... T, class... V>
void SafeInvoke(const engine::Event<T...>* source, V&&... value) {
    if (source) SafeInvoke(*source, std::forward<V>(value)...);
}

/// Calls Dispose() on the object `disposable` points at (raw or smart pointer), if any.
template <class P>
requires requires(const P& p) {
    static_cast<bool>(p);
    p->Dispose();
}
void SafeDispose(const P& disposable) {
    if (disposable) disposable->Dispose();
}

}  // namespace Telvo::Utils::EventExtensionMethods
