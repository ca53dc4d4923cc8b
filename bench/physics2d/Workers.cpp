/*
 * Hands a Box2D world definition either just a worker count or a set of enkiTS callbacks. Make
 * picks the kind, and Attach fills the definition before the world is created from it. With
 * enkiTS, Box2D then calls Enqueue and Finish during a step, and EndStep must follow each step to
 * free the task slots.
 */
#include "bench/physics2d/Workers.h"

#include <TaskScheduler.h>

#include <array>
#include <cassert>
#include <cstdint>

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
        // The world keeps this raw pointer, so the object must outlive it.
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
            // With asserts compiled out, the 257th task of a step runs here on the calling thread;
            // the null return makes Finish skip the wait.
            fn(context);
            return nullptr;
        }
        Task& t = self.tasks_[self.used_++];
        t.fn = fn;
        t.context = context;
        // A set of size 1 can't be split, so fn runs once per enqueue.
        t.m_SetSize = 1;
        self.scheduler_.AddTaskSetToPipe(&t);
        return &t;
    }
    static void Finish(void* task, void* user) {
        if (task) static_cast<EnkiWorkers*>(user)->scheduler_.WaitforTask(static_cast<Task*>(task));
    }

    int threads_;
    enki::TaskScheduler scheduler_;
    // Fixed storage keeps addresses stable while the scheduler holds pointers to queued tasks.
    std::array<Task, 256> tasks_;
    std::size_t used_ = 0;
};

}  // namespace

std::unique_ptr<Workers> Workers::Make(TaskSystem kind, int threads) {
    if (threads < 2) return nullptr;
    switch (kind) {
        case TaskSystem::Enki:
            return std::make_unique<EnkiWorkers>(threads);
        case TaskSystem::Box2D:
            break;
    }
    return std::make_unique<Box2DWorkers>(threads);
}

}  // namespace bench2d
