#include "platform/physics2d/TaskPool.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <stdexcept>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace engine::physics2d {

#ifdef __EMSCRIPTEN__

// The page runs without threads: a World there never makes a pool (DefaultWorkers() is 1).
TaskPool::TaskPool(int) {
    throw std::logic_error("TaskPool: the browser build has no threads");
}
TaskPool::~TaskPool() = default;
void TaskPool::BeginStep() {}
void TaskPool::EndStep() {}

#else

namespace {

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

// Ranges a task is cut into per thread: a few, so that a thread the shared machine holds up
// leaves its share to the others, but not so many that claiming them costs.
constexpr int kRangesPerThread = 4;
// Spins between yields while waiting; a yield lets a descheduled worker run on a busy machine.
constexpr int kSpinsPerYield = 64;
// The `next` half of a claim while Enqueue rewrites the slot: past any item count.
constexpr std::uint64_t kClosed = 0xFFFFFFFFu;

}  // namespace

TaskPool::TaskPool(int threads) {
    if (threads < 2 || threads > kSlots) throw std::invalid_argument("TaskPool: 2..64 threads");
    workers_.reserve(static_cast<std::size_t>(threads - 1));
    for (int i = 1; i < threads; ++i)
        workers_.emplace_back([this, i] { WorkerLoop(static_cast<std::uint32_t>(i)); });
}

TaskPool::~TaskPool() {
    quit_.store(true);
    wakeups_.fetch_add(1);
    wakeups_.notify_all();
    for (std::thread& t : workers_) t.join();
}

void TaskPool::BeginStep() {
    stepping_.store(true);
    if (sleepers_.load() > 0) {
        wakeups_.fetch_add(1);
        wakeups_.notify_all();
    }
}

void TaskPool::EndStep() {
    stepping_.store(false);
}

void* TaskPool::Enqueue(TaskFn* fn, int items, int minRange, void* context) {
    if (items <= 0) return nullptr;
    const std::uint64_t used = active_.load(std::memory_order_relaxed);
    assert(used != ~std::uint64_t{0} && "TaskPool: more tasks in flight than slots");
    const int index = std::countr_one(used);
    Slot& s = slots_[static_cast<std::size_t>(index)];
    const int threads = Threads();
    const int range = std::max(
        {1, minRange, (items + threads * kRangesPerThread - 1) / (threads * kRangesPerThread)});
    ++s.generation;
    // A worker may still hold this slot's last claim from the task before. Close it first,
    // so that no claim on the old generation can succeed against the new task's fields.
    s.claim.store(std::uint64_t{s.generation} << 32 | kClosed, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    s.fn.store(fn, std::memory_order_relaxed);
    s.context.store(context, std::memory_order_relaxed);
    s.items.store(items, std::memory_order_relaxed);
    s.range.store(range, std::memory_order_relaxed);
    s.done.store(0, std::memory_order_relaxed);
    s.order.store(nextOrder_++, std::memory_order_relaxed);
    s.claim.store(std::uint64_t{s.generation} << 32, std::memory_order_release);
    active_.fetch_or(std::uint64_t{1} << index, std::memory_order_release);
    if (sleepers_.load() > 0) {
        wakeups_.fetch_add(1);
        wakeups_.notify_all();
    }
    return &s;
}

bool TaskPool::RunOne(Slot& s, std::uint32_t worker) {
    std::uint64_t claim = s.claim.load(std::memory_order_acquire);
    for (;;) {
        const std::uint32_t next = static_cast<std::uint32_t>(claim & 0xFFFFFFFFu);
        // Read before claiming. Enqueue closes the old claim before it writes new fields, so
        // a claim that succeeds after these reads proves they belong to the claimed task.
        const int items = s.items.load(std::memory_order_relaxed);
        const int range = s.range.load(std::memory_order_relaxed);
        TaskFn* fn = s.fn.load(std::memory_order_relaxed);
        void* context = s.context.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (next >= static_cast<std::uint32_t>(items)) return false;  // done, or kClosed
        const int start = static_cast<int>(next);
        const int end = std::min(items, start + range);
        if (s.claim.compare_exchange_weak(claim, claim + static_cast<std::uint64_t>(end - start),
                                          std::memory_order_acq_rel, std::memory_order_acquire)) {
            fn(start, end, worker, context);
            s.done.fetch_add(end - start, std::memory_order_release);
            return true;
        }
    }
}

bool TaskPool::RunAny(std::uint32_t worker) {
    std::uint64_t mask = active_.load(std::memory_order_acquire);
    while (mask != 0) {
        // The oldest task first: Box2D enqueues its solver's main task before the workers'.
        Slot* oldest = nullptr;
        std::uint64_t oldestOrder = ~std::uint64_t{0}, oldestBit = 0;
        for (std::uint64_t m = mask; m != 0; m &= m - 1) {
            Slot& s = slots_[static_cast<std::size_t>(std::countr_zero(m))];
            const std::uint64_t order = s.order.load(std::memory_order_relaxed);
            if (order < oldestOrder) {
                oldestOrder = order;
                oldest = &s;
                oldestBit = m & (~m + 1);
            }
        }
        if (oldest && RunOne(*oldest, worker)) return true;
        mask &= ~oldestBit;  // nothing left to claim there; try the next oldest
    }
    return false;
}

void TaskPool::Finish(void* task) {
    if (!task) return;
    Slot& s = *static_cast<Slot*>(task);
    while (RunOne(s, 0)) {
    }
    const int items = s.items.load(std::memory_order_relaxed);
    for (int spins = 0; s.done.load(std::memory_order_acquire) < items; ++spins) {
        if (spins % kSpinsPerYield == kSpinsPerYield - 1)
            std::this_thread::yield();
        else
            Pause();
    }
    const auto index = static_cast<unsigned>(&s - slots_.data());
    active_.fetch_and(~(std::uint64_t{1} << index), std::memory_order_release);
}

void TaskPool::WorkerLoop(std::uint32_t worker) {
    int idle = 0;
    while (!quit_.load(std::memory_order_relaxed)) {
        if (RunAny(worker)) {
            idle = 0;
            continue;
        }
        if (stepping_.load(std::memory_order_relaxed)) {
            // Inside a step the next task is microseconds away: stay ready for it.
            if (++idle % kSpinsPerYield == 0)
                std::this_thread::yield();
            else
                Pause();
            continue;
        }
        // Between steps: sleep until BeginStep, an Enqueue or the destructor bumps wakeups_.
        const std::uint32_t seen = wakeups_.load();
        sleepers_.fetch_add(1);
        if (!stepping_.load() && active_.load() == 0 && !quit_.load()) wakeups_.wait(seen);
        sleepers_.fetch_sub(1);
        idle = 0;
    }
}

void* TaskPool::EnqueueCallback(TaskFn* fn, int items, int minRange, void* context,
                                void* userContext) {
    return static_cast<TaskPool*>(userContext)->Enqueue(fn, items, minRange, context);
}

void TaskPool::FinishCallback(void* task, void* userContext) {
    static_cast<TaskPool*>(userContext)->Finish(task);
}

#endif  // __EMSCRIPTEN__

}  // namespace engine::physics2d
