// The zero-allocation tests are only as good as the counter: it must see every way a
// frame can reach the heap, a C library's own malloc included, and only on its thread.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/AllocationCounter.h"

namespace {

// Keeps the compiler from folding an allocation and its release away.
void Keep(void* p) {
    asm volatile("" : : "g"(p) : "memory");
}

struct Way {
    const char* name;
    std::function<void()> allocate;  ///< allocates at least once and frees again
};

const std::vector<Way>& Ways() {
    static const std::vector<Way> ways = {
        {"malloc",
         [] {
             void* p = std::malloc(24);
             Keep(p);
             std::free(p);
         }},
        {"calloc",
         [] {
             void* p = std::calloc(3, 8);
             Keep(p);
             std::free(p);
         }},
        {"realloc",
         [] {
             void* p = std::realloc(nullptr, 24);
             Keep(p);
             std::free(p);
         }},
        {"operator new",
         [] {
             auto* p = new int(1);
             Keep(p);
             delete p;
         }},
        {"aligned operator new",
         [] {
             struct alignas(64) Wide {
                 char bytes[64];
             };
             auto* p = new Wide;
             Keep(p);
             delete p;
         }},
        {"a C library's own allocation (strdup)",
         [] {
             char* p = ::strdup("droplets");
             Keep(p);
             std::free(p);
         }},
        {"a growing string",
         [] {
             std::string s(100, 'x');
             Keep(s.data());
         }},
    };
    return ways;
}

TEST(AllocationCounterTest, CountsEveryWayToTheHeap) {
    for (const Way& way : Ways()) {
        std::size_t n = 0;
        {
            alloccount::Scope counting;
            way.allocate();
            n = alloccount::Count();
        }
        EXPECT_GE(n, 1u) << way.name;
    }
}

TEST(AllocationCounterTest, CountsOnlyWhileOpenAndOnlyOnItsThread) {
    constexpr int kElsewhere = 100;
    std::size_t n = 0;
    {
        alloccount::Scope counting;
        std::thread other([] {
            for (int i = 0; i < kElsewhere; ++i) Ways()[0].allocate();
        });
        other.join();
        n = alloccount::Count();
    }
    EXPECT_LT(n, static_cast<std::size_t>(kElsewhere)) << "another thread's allocations counted";
    Ways()[0].allocate();
    EXPECT_EQ(alloccount::Count(), n) << "counted after the scope closed";
}

TEST(AllocationCounterTest, AllThreadsScopeCountsEveryWayOnEveryThread) {
    constexpr int kElsewhere = 100;
    alloccount::AllThreadsScope counting;
    for (const Way& way : Ways()) {
        const std::size_t before = counting.Count();
        std::thread other(way.allocate);
        other.join();
        // The thread's own start allocates too; the way must add at least one more.
        const std::size_t withThread = counting.Count();
        way.allocate();
        EXPECT_GT(withThread, before) << way.name << " on another thread";
        EXPECT_GT(counting.Count(), withThread) << way.name << " on this thread";
    }
    const std::size_t before = counting.Count();
    std::thread other([] {
        for (int i = 0; i < kElsewhere; ++i) Ways()[0].allocate();
    });
    other.join();
    EXPECT_GE(counting.Count() - before, static_cast<std::size_t>(kElsewhere))
        << "another thread's allocations missed";
}

}  // namespace
