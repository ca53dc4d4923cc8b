// The worker pool under the shapes of work Box2D gives it: every item of every task runs
// once, with its own task's function and context, on a worker index no other thread holds
// at that moment; slots are reused constantly (a worker still holding a finished task's claim
// must not run the next task's items); and Box2D's solver pattern, where every task but the
// first waits for the first, finishes.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/physics2d/TaskPool.h"

namespace engine::physics2d {
namespace {

struct Tally {
    std::vector<std::atomic<int>> runs;  // sized once for the largest task
    int items = 0;
    std::atomic<int> workerClashes{0};
    std::atomic<int> wrongWorker{0};
    std::atomic<int>* busy = nullptr;  // one flag a worker index
    int threads = 0;
    explicit Tally(int items) : runs(static_cast<std::size_t>(items)) {}
};

void CountItems(int start, int end, std::uint32_t worker, void* context) {
    auto& t = *static_cast<Tally*>(context);
    if (worker >= static_cast<std::uint32_t>(t.threads)) {
        ++t.wrongWorker;
        return;
    }
    if (t.busy[worker].exchange(1) != 0) ++t.workerClashes;
    for (int i = start; i < end; ++i) t.runs[static_cast<std::size_t>(i)].fetch_add(1);
    t.busy[worker].store(0);
}

TEST(TaskPool, EveryItemRunsOnceOnItsOwnWorkerWhileSlotsAreReused) {
    // Many small tasks in flight at once and slots reused at a high rate: a worker that read a
    // finished task's claim just before its slot was handed on must not run the next task's
    // items (an earlier version did, a few times in 100,000 rounds).
    for (int threads : {2, 4}) {
        TaskPool pool(threads);
        std::vector<std::atomic<int>> busy(static_cast<std::size_t>(threads));
        std::vector<std::unique_ptr<Tally>> tallies;
        for (int k = 0; k < 8; ++k) tallies.push_back(std::make_unique<Tally>(3000));
        std::vector<void*> tasks(tallies.size());
        for (int round = 0; round < 12000; ++round) {
            pool.BeginStep();
            for (std::size_t k = 0; k < tallies.size(); ++k) {
                Tally& t = *tallies[k];
                // Sizes from one item to thousands, as Box2D's tasks go.
                const int n =
                    k == 0 && round % 50 == 0 ? 3000 : 1 + (round + 7 * static_cast<int>(k)) % 40;
                t.busy = busy.data();
                t.threads = threads;
                for (int i = 0; i < n; ++i) t.runs[static_cast<std::size_t>(i)].store(0);
                t.items = n;
                tasks[k] = pool.Enqueue(&CountItems, n, k % 2 == 0 ? 1 : 16, &t);
            }
            // Finished in another order than enqueued, as Box2D does with its tree task.
            for (std::size_t k : {1u, 0u, 3u, 2u, 5u, 4u, 7u, 6u}) pool.Finish(tasks[k]);
            pool.EndStep();
            for (const auto& t : tallies) {
                for (int i = 0; i < t->items; ++i)
                    ASSERT_EQ(t->runs[static_cast<std::size_t>(i)].load(), 1)
                        << "threads " << threads << " round " << round;
                ASSERT_EQ(t->workerClashes.load(), 0) << "threads " << threads;
                ASSERT_EQ(t->wrongWorker.load(), 0) << "threads " << threads;
            }
        }
    }
}

struct Solver {
    std::atomic<bool> mainDone{false};
    std::atomic<int> finished{0};
};

// Box2D's constraint solver enqueues one task per worker; task 0 drives the stages and the
// others spin until it is done, so task 0 must always find a thread.
void SolverTask(int, int, std::uint32_t, void* context) {
    auto* task = static_cast<std::pair<Solver*, int>*>(context);
    Solver& s = *task->first;
    if (task->second == 0) {
        s.mainDone.store(true);
    } else {
        while (!s.mainDone.load()) {
        }
    }
    s.finished.fetch_add(1);
}

TEST(TaskPool, TasksWaitingForTheFirstOneFinish) {
    for (int threads : {2, 3, 4}) {
        TaskPool pool(threads);
        for (int round = 0; round < 200; ++round) {
            pool.BeginStep();
            Solver solver;
            std::vector<std::pair<Solver*, int>> contexts;
            for (int i = 0; i < threads; ++i) contexts.emplace_back(&solver, i);
            std::vector<void*> tasks;
            for (auto& c : contexts) tasks.push_back(pool.Enqueue(&SolverTask, 1, 1, &c));
            for (void* t : tasks) pool.Finish(t);
            pool.EndStep();
            ASSERT_EQ(solver.finished.load(), threads);
        }
    }
}

}  // namespace
}  // namespace engine::physics2d
