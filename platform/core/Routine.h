#pragma once
// Routines: C++20 coroutines owned by a component and resumed once per frame by the
// engine, after Update. A routine waits with
//   co_await NextFrame{};             // the next frame
//   co_await WaitForSeconds{1.0f};    // seconds of game time (held while time scale is 0)
//   co_await WaitForSecondsRealtime{0.5f};
//   co_await WaitUntil{[&] { return ready; }};   // tested once per frame
// A wait always ends on a later frame than the one it began in. Destroying the owner, or
// deactivating its object, stops its routines (their locals are destroyed).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

struct FrameTime;

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, GameSeconds, RealSeconds, Until } kind = Kind::NextFrame;
    double seconds = 0;           // for the timed waits
    double startTime = 0;         // clock value when the wait began
    std::function<bool()> until;  // for Until
    std::int64_t startFrame = 0;  // the frame the wait began in
};

class Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        const FrameTime* clock = nullptr;  // the scheduler's engine time, set when it starts

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle Release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }
    bool Valid() const { return static_cast<bool>(h_); }

  private:
    Handle h_;
};

/// Identifies a running routine; 0 is none. Stopping a finished routine does nothing.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
/// Fills in a wait's clock fields from the time of the engine running the routine.
void BeginWait(Routine::promise_type& p);
}  // namespace detail

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = RoutineWait{};
        detail::BeginWait(h.promise());
    }
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto& w = h.promise().wait;
        w = RoutineWait{RoutineWait::Kind::GameSeconds, seconds, 0, {}, 0};
        detail::BeginWait(h.promise());
    }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto& w = h.promise().wait;
        w = RoutineWait{RoutineWait::Kind::RealSeconds, seconds, 0, {}, 0};
        detail::BeginWait(h.promise());
    }
    void await_resume() const noexcept {}
};

/// Waits until `condition()` is true, tested once per frame.
/// g++ 12 may destroy a temporary awaiter twice (co_await Awaiter{...}); so every awaiter
/// here is trivially destructible. A condition that is itself trivially copyable (one that
/// captures pointers or references) is kept in the awaiter and handed to the routine's
/// std::function, whose own room holds it: such a wait reaches no heap. Any other is boxed
/// on the heap and the box handed to the routine at once.
template <class F>
struct WaitUntil {
    static constexpr bool kInline =
        std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F>;
    using Held = std::conditional_t<kInline, F, std::function<bool()>*>;

    WaitUntil(F condition) : fn(Hold(std::move(condition))) {}
    Held fn;  // a boxed one is owned until await_suspend moves it into the routine
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        auto& w = h.promise().wait;
        if constexpr (kInline) {
            w = RoutineWait{RoutineWait::Kind::Until, 0, 0, std::function<bool()>(fn), 0};
        } else {
            w = RoutineWait{RoutineWait::Kind::Until, 0, 0, std::move(*fn), 0};
            delete fn;
            fn = nullptr;
        }
        detail::BeginWait(h.promise());
    }
    void await_resume() const noexcept {}

  private:
    static Held Hold(F&& condition) {
        if constexpr (kInline)
            return condition;
        else
            return new std::function<bool()>(std::move(condition));
    }
};

}  // namespace engine
