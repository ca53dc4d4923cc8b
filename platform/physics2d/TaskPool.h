#pragma once
// The worker threads a World steps on: a parallel-for with exactly the shape of Box2D v3's
// task callbacks (enqueueTask / finishTask). The thread that steps the world is worker 0;
// the pool adds threads - 1 more. Between BeginStep and EndStep the workers spin on the
// task list, so every task of a step starts at once; outside a step they sleep, so an idle
// game costs nothing. One thread enqueues and finishes (the one stepping the world).
//
// Tasks are claimed in the order they were enqueued; the thread finishing a task helps only
// with that task. Box2D's solver relies on that: its worker tasks wait for task 0, which
// therefore always finds a thread (the finishing one, at the latest).
#include <array>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace engine::physics2d {

class TaskPool {
  public:
    /// Runs items [start, end) of a task on worker `worker` (0 .. Threads() - 1).
    using TaskFn = void(int start, int end, std::uint32_t worker, void* context);

    /// A pool of `threads` threads, the calling one included (>= 2).
    explicit TaskPool(int threads);
    ~TaskPool();
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    int Threads() const { return static_cast<int>(workers_.size()) + 1; }

    /// Wakes the workers and keeps them spinning until EndStep.
    void BeginStep();
    /// Lets the workers sleep once the task list is empty.
    void EndStep();

    /// Starts fn over [0, items) in ranges of at least minRange; returns the task to
    /// finish, or null when it ran at once on this thread (no items).
    void* Enqueue(TaskFn* fn, int items, int minRange, void* context);
    /// Helps with the task until all of its items ran.
    void Finish(void* task);

    /// Box2D's b2EnqueueTaskCallback and b2FinishTaskCallback; userContext is the pool.
    static void* EnqueueCallback(TaskFn* fn, int items, int minRange, void* context,
                                 void* userContext);
    static void FinishCallback(void* task, void* userContext);

  private:
    static constexpr int kSlots = 64;  // tasks in flight; Box2D has at most ~threads + 3

    struct Slot {
        // Written by the enqueuing thread before `claim` publishes a new generation.
        std::atomic<TaskFn*> fn{nullptr};
        std::atomic<void*> context{nullptr};
        std::atomic<int> items{0};
        std::atomic<int> range{1};
        std::atomic<std::uint64_t> claim{0};  // generation << 32 | next item to hand out
        std::atomic<int> done{0};             // items finished
        std::atomic<std::uint64_t> order{0};  // enqueue sequence, for first-come claiming
        std::uint32_t generation = 0;         // enqueuing thread only
    };

    /// Runs one range of the slot's task if any is left; false when none was.
    bool RunOne(Slot& slot, std::uint32_t worker);
    /// Runs one range of the oldest task with ranges left; false when there was none.
    bool RunAny(std::uint32_t worker);
    void WorkerLoop(std::uint32_t worker);

    std::array<Slot, kSlots> slots_;
    std::atomic<std::uint64_t> active_{0};  // bit per slot holding a task
    std::uint64_t nextOrder_ = 1;
    std::atomic<bool> stepping_{false};
    std::atomic<bool> quit_{false};
    std::atomic<std::uint32_t> wakeups_{0};  // bumped to wake sleeping workers
    std::atomic<int> sleepers_{0};
    std::vector<std::thread> workers_;
};

}  // namespace engine::physics2d
