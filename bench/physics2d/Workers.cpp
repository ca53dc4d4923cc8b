/*
 * Lends threads to a bare b2World through the task callbacks in its world definition, using either
 * the engine's pool or enkiTS. Attach has to run before the world is created, and BeginStep and
 * EndStep then bracket each step. The definition holds a raw pointer to the worker object or its
 * pool, so that object must stay in place and outlive the world.
 */
#include "bench/physics2d/Workers.h"

#include <TaskScheduler.h>

#include <array>
#include <cassert>

#include "platform/physics2d/TaskPool.h"

namespace bench2d {
namespace {

class PoolWorkers final : public Workers {
  public:
    explicit PoolWorkers(int threads) : pool_(threads) {}
    void Attach(b2WorldDef& def) override {
        def.workerCount = pool_.Threads();
        def.enqueueTask = &engine::physics2d::TaskPool::EnqueueCallback;
        def.finishTask = &engine::physics2d::TaskPool::FinishCallback;
        def.userTaskContext = &pool_;
    }
    void BeginStep() override { pool_.BeginStep(); }
    void EndStep() override { pool_.EndStep(); }

  private:
    engine::physics2d::TaskPool pool_;
};

// As Box2D's samples plug enkiTS in: a task set per enqueue from a fixed array, reset after
// every step.
class EnkiWorkers final : public Workers {
  public:
    explicit EnkiWorkers(int threads) : threads_(threads) {
        // enkiTS counts the calling thread in this total, so its thread numbers stay below the
        // workerCount given to Box2D.
        scheduler_.Initialize(static_cast<std::uint32_t>(threads));
    }
    void Attach(b2WorldDef& def) override {
        def.workerCount = threads_;
        def.enqueueTask = &Enqueue;
        def.finishTask = &Finish;
        def.userTaskContext = this;
    }
    // Frees all task slots at once, which is valid only after the step, when Box2D has finished
    // its tasks.
    void EndStep() override { used_ = 0; }

  private:
    struct Task final : enki::ITaskSet {
        b2TaskCallback* fn = nullptr;
        void* context = nullptr;
        void ExecuteRange(enki::TaskSetPartition range, std::uint32_t thread) override {
            fn(static_cast<int>(range.start), static_cast<int>(range.end), thread, context);
        }
    };
    static void* Enqueue(b2TaskCallback* fn, int items, int minRange, void* context, void* user) {
        auto& self = *static_cast<EnkiWorkers*>(user);
        // With asserts compiled out, the 129th task of a step runs here on the calling thread;
        // returning null tells Box2D that it is done and needs no Finish.
        if (self.used_ == self.tasks_.size()) {
            assert(false && "EnkiWorkers: more tasks in a step than kept");
            fn(0, items, 0, context);
            return nullptr;
        }
        Task& t = self.tasks_[self.used_++];
        t.fn = fn;
        t.context = context;
        t.m_SetSize = static_cast<std::uint32_t>(items);
        t.m_MinRange = static_cast<std::uint32_t>(minRange);
        self.scheduler_.AddTaskSetToPipe(&t);
        return &t;
    }
    static void Finish(void* task, void* user) {
        static_cast<EnkiWorkers*>(user)->scheduler_.WaitforTask(static_cast<Task*>(task));
    }

    int threads_;
    enki::TaskScheduler scheduler_;
    std::array<Task, 128> tasks_;
    std::size_t used_ = 0;
};

}  // namespace

std::unique_ptr<Workers> Workers::Make(TaskSystem kind, int threads) {
    // Null means stepping on the caller's thread alone, so callers must test the pointer.
    if (threads < 2) return nullptr;
    if (kind == TaskSystem::Enki) return std::make_unique<EnkiWorkers>(threads);
    return std::make_unique<PoolWorkers>(threads);
}

}  // namespace bench2d
