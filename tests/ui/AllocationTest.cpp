// Once warmed up, a frame of input and pointer events, hit tests and the draw list
// allocates nothing: counted through the global operator new of this test binary.
#include <cstdlib>
#include <new>

#include "UiFixture.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;
using namespace engine::ui;

namespace {
struct Counter : Component,
                 IPointerEnterHandler,
                 IPointerExitHandler,
                 IPointerDownHandler,
                 IPointerUpHandler,
                 IPointerClickHandler {
    int calls = 0;
    void OnPointerEnter(const PointerEventData&) override { ++calls; }
    void OnPointerExit(const PointerEventData&) override { ++calls; }
    void OnPointerDown(const PointerEventData&) override { ++calls; }
    void OnPointerUp(const PointerEventData&) override { ++calls; }
    void OnPointerClick(const PointerEventData&) override { ++calls; }
};
}  // namespace

TEST_F(UiTest, SteadyFramesOfDragsAndTapsAllocateNothing) {
    GameObject* panel = Panel("panel", canvasObject, {540, 960}, {1000, 1000});
    std::vector<Counter*> counters;
    for (int i = 0; i < 4; ++i) {
        GameObject* b = Panel("b", panel, {125.0f + 250 * i, 500}, {200, 150});
        Panel("icon", b, {100, 75}, {50, 50});
        b->AddComponent<Text>()->text = "button label long enough to live on the heap";
        counters.push_back(b->AddComponent<Counter>());
    }
    std::vector<DrawItem> items;
    std::vector<RaycastResult> hits;
    // One frame: a finger sweeps across all buttons, a second finger taps, the mouse hovers.
    auto frame = [&](int i) {
        const float x = 100.0f + (i % 20) * 45.0f;
        input.PointerMove(0, {x, 960});
        input.PointerDown(1, {x, 900});
        input.PointerUp(1, {x, 900});
        input.MouseMove({1000 - x, 960});
        input.EarlyUpdate(engine);
        events.EarlyUpdate(engine);
        CollectDrawList(items);
        RaycastAll({x, 960}, hits);
        (void)IsPointerOverUI();
    };
    input.PointerDown(0, {100, 960});
    for (int i = 0; i < 40; ++i) frame(i);  // warm-up: every buffer reaches its size

    const int before = counters[0]->calls + counters[3]->calls;
    {
        alloccount::Scope counting;
        for (int i = 0; i < 200; ++i) frame(i);
    }
    EXPECT_EQ(alloccount::Count(), 0u);
    EXPECT_GT(counters[0]->calls + counters[3]->calls, before) << "events were delivered";
    EXPECT_EQ(items.size(), 9u);  // the panel, four buttons with their labels, four icons
}
