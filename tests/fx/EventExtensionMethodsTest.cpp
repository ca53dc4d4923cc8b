/*
 * Checks that the Safe helpers skip an empty target and act once on a set one. Counters captured
 * by the callbacks, or pointed to by the disposable, record the calls, so the totals show both
 * halves.
 */
#include "app/fx/EventExtensionMethods.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Telvo::Utils::EventExtensionMethods;

struct Resource {
    int* disposed;
    void Dispose() { ++*disposed; }
};

TEST(EventExtensionMethods, SafeInvokeSkipsWhatIsNotSetAndCallsWhatIs) {
    std::function<void()> none;
    std::function<void(float)> noneWithValue;
    engine::Event<float> noSubscribers;
    const engine::Event<float>* noEvent = nullptr;
    SafeInvoke(none);
    SafeInvoke(noneWithValue, 0.5f);
    SafeInvoke(noSubscribers, 0.5f);
    SafeInvoke(noEvent, 0.5f);

    int calls = 0;
    float got = 0;
    std::function<void()> plain = [&] { ++calls; };
    std::function<void(float)> withValue = [&](float v) { got += v; };
    engine::Event<float> event;
    const engine::Connection heard = event.Subscribe([&](float v) { got += 10 * v; });
    engine::Event<> bare;
    const engine::Connection bareHeard = bare.Subscribe([&] { ++calls; });
    SafeInvoke(plain);
    SafeInvoke(withValue, 0.5f);
    SafeInvoke(event, 0.5f);
    SafeInvoke(&event, 1.0f);
    SafeInvoke(bare);
    EXPECT_EQ(calls, 2);
    // The function adds 0.5, the event passed by reference 10 * 0.5 and the event passed by
    // pointer 10 * 1.0, so a skipped or doubled call would miss 15.5.
    EXPECT_FLOAT_EQ(got, 15.5f);
}

TEST(EventExtensionMethods, SafeDisposeDisposesOnlyWhatIsThere) {
    int disposed = 0;
    Resource* none = nullptr;
    std::unique_ptr<Resource> noneOwned;
    SafeDispose(none);
    SafeDispose(noneOwned);
    EXPECT_EQ(disposed, 0);

    Resource plain{&disposed};
    // The copy keeps the same counter pointer, so both disposals add to one total.
    auto shared = std::make_shared<Resource>(Resource{&disposed});
    SafeDispose(&plain);
    SafeDispose(shared);
    EXPECT_EQ(disposed, 2);
}

}  // namespace
