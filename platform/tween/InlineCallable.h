#pragma once
// Internal: a move-only callable kept inside the object, never on the heap. A tween's getter
// and setter wrap the caller's std::function in a lambda that widens or narrows the value;
// that lambda is as big as the std::function it holds, past what std::function keeps in
// place, so a std::function of it would allocate for every tween made (a gate's pulse per
// droplet in a flood). Functors that do not fit are refused when compiled.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine::tween::detail {

template <class Signature, std::size_t Capacity>
class InlineCallable;

template <class R, class... Args, std::size_t Capacity>
class InlineCallable<R(Args...), Capacity> {
  public:
    InlineCallable() = default;
    InlineCallable(std::nullptr_t) noexcept {}  // NOLINT: empty, as std::function's
    template <class F, class D = std::decay_t<F>>
    requires(!std::is_same_v<D, InlineCallable> && std::is_invocable_r_v<R, D&, Args...>)
        InlineCallable(F&& f) {  // NOLINT: converts, as std::function's
        static_assert(sizeof(D) <= Capacity, "the callable does not fit in place");
        static_assert(alignof(D) <= alignof(std::max_align_t), "the callable is over-aligned");
        static_assert(std::is_nothrow_move_constructible_v<D>, "moving it must not throw");
        ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
        ops_ = &kOps<D>;
    }
    InlineCallable(InlineCallable&& other) noexcept { TakeFrom(other); }
    InlineCallable& operator=(InlineCallable&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    InlineCallable& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    InlineCallable(const InlineCallable&) = delete;
    InlineCallable& operator=(const InlineCallable&) = delete;
    ~InlineCallable() { Reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    R operator()(Args... args) const { return ops_->call(storage_, std::forward<Args>(args)...); }

  private:
    struct Ops {
        R (*call)(void* self, Args&&... args);
        void (*move)(void* to, void* from) noexcept;  // and destroys `from`
        void (*destroy)(void* self) noexcept;
    };
    template <class D>
    static constexpr Ops kOps{
        [](void* self, Args&&... args) -> R {
            return std::invoke(*static_cast<D*>(self), std::forward<Args>(args)...);
        },
        [](void* to, void* from) noexcept {
            ::new (to) D(std::move(*static_cast<D*>(from)));
            static_cast<D*>(from)->~D();
        },
        [](void* self) noexcept { static_cast<D*>(self)->~D(); },
    };

    void TakeFrom(InlineCallable& other) noexcept {
        if (!other.ops_) return;
        other.ops_->move(storage_, other.storage_);
        ops_ = std::exchange(other.ops_, nullptr);
    }
    void Reset() noexcept {
        if (ops_) std::exchange(ops_, nullptr)->destroy(storage_);
    }

    alignas(std::max_align_t) mutable std::byte storage_[Capacity];
    const Ops* ops_ = nullptr;
};

}  // namespace engine::tween::detail
