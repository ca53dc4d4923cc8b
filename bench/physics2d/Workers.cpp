#include "bench/physics2d/Workers.h"

#include <TaskScheduler.h>

#include <array>
#include <cassert>
#include <cstdint>

#include "platform/physics2d/TaskPool.h"

namespace bench2d {
namespace {

// Box2D's own: it starts threads - 1 threads and schedules on them.
class Box2DWorkers final : public Workers {
  public:
    explicit Box2DWorkers(int threads) : threads_(threads) {}
    void Attach(b2WorldDef& def) override { def.workerCount = threads_; }

  private:
    int threads_;
};

// Box2D hands over one callback a task, run once; both go into a ring of records, which
// holds every task in flight (Box2D has at most ~threads + 3, the pool 64).
template <std::size_t N>
struct TaskRing {
    struct Task {
        b2TaskCallback* fn = nullptr;
        void* context = nullptr;
    };
    std::array<Task, N> tasks{};
    std::size_t next = 0;
    Task& Take(b2TaskCallback* fn, void* context) {
        Task& t = tasks[next++ % N];
        t = {fn, context};
        return t;
    }
};

class PoolWorkers final : public Workers {
  public:
    explicit PoolWorkers(int threads) : pool_(threads) {}
    void Attach(b2WorldDef& def) override {
        def.workerCount = pool_.Threads();
        def.enqueueTask = &Enqueue;
        def.finishTask = &Finish;
        def.userTaskContext = this;
    }
    void BeginStep() override { pool_.BeginStep(); }
    void EndStep() override { pool_.EndStep(); }

  private:
    static void Run(int, int, std::uint32_t, void* context) {
        auto& t = *static_cast<TaskRing<64>::Task*>(context);
        t.fn(t.context);
    }
    static void* Enqueue(b2TaskCallback* fn, void* context, void* user) {
        auto& self = *static_cast<PoolWorkers*>(user);
        return self.pool_.Enqueue(&Run, 1, 1, &self.ring_.Take(fn, context));
    }
    static void Finish(void* task, void* user) {
        if (task) static_cast<PoolWorkers*>(user)->pool_.Finish(task);
    }

    engine::physics2d::TaskPool pool_;
    TaskRing<64> ring_;
};

// As Box2D's samples plug enkiTS in: a task set per enqueue from a fixed array, reset after
// every step.
class EnkiWorkers final : public Workers {
  public:
    explicit EnkiWorkers(int threads) : threads_(threads) {
        scheduler_.Initialize(static_cast<std::uint32_t>(threads));
    }
    void Attach(b2WorldDef& def) override {
        def.workerCount = threads_;
        def.enqueueTask = &Enqueue;
        def.finishTask = &Finish;
        def.userTaskContext = this;
    }
    void EndStep() override { used_ = 0; }

  private:
    struct Task final : enki::ITaskSet {
        b2TaskCallback* fn = nullptr;
        void* context = nullptr;
        void ExecuteRange(enki::TaskSetPartition, std::uint32_t) override { fn(context); }
    };
    static void* Enqueue(b2TaskCallback* fn, void* context, void* user) {
        auto& self = *static_cast<EnkiWorkers*>(user);
        if (self.used_ == self.tasks_.size()) {
            assert(false && "EnkiWorkers: more tasks in a step than kept");
            fn(context);
            return nullptr;
        }
        Task& t = self.tasks_[self.used_++];
        t.fn = fn;
        t.context = context;
        t.m_SetSize = 1;
        self.scheduler_.AddTaskSetToPipe(&t);
        return &t;
    }
    static void Finish(void* task, void* user) {
        if (task) static_cast<EnkiWorkers*>(user)->scheduler_.WaitforTask(static_cast<Task*>(task));
    }

    int threads_;
    enki::TaskScheduler scheduler_;
    std::array<Task, 256> tasks_;
    std::size_t used_ = 0;
};

}  // namespace

std::unique_ptr<Workers> Workers::Make(TaskSystem kind, int threads) {
    if (threads < 2) return nullptr;
    switch (kind) {
        case TaskSystem::Enki:
            return std::make_unique<EnkiWorkers>(threads);
        case TaskSystem::Pool:
            return std::make_unique<PoolWorkers>(threads);
        case TaskSystem::Box2D:
            break;
    }
    return std::make_unique<Box2DWorkers>(threads);
}

}  // namespace bench2d
