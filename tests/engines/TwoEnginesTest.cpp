// Two engines side by side in one process: each keeps its own objects, canvases and layer
// names, so neither sees what the other made, whichever of them is the current one.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Shorthands.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"

using namespace engine;

namespace {

// Empty on purpose: searches go by type, and no built-in object carries this one.
struct Marker : Component {};

// The order of the two members matters, because calls that name no engine act on the one
// constructed last.
struct TwoEngines : ::testing::Test {
    Engine a{Engine::Config{1.0 / 60, false}};
    Engine b{Engine::Config{1.0 / 60, false}};  // constructed last: the current engine

    static bool Lists(std::span<ui::Canvas* const> list, const ui::Canvas* c) {
        return std::find(list.begin(), list.end(), c) != list.end();
    }
};

TEST_F(TwoEngines, EachFindsOnlyItsOwnObjects) {
    Marker* inA = a.CreateGameObject("A")->AddComponent<Marker>();
    // Asked while only a has a Marker, so anything found here would have come from the other
    // engine.
    EXPECT_EQ(b.FindActive<Marker>(), nullptr) << "b sees a's object";
    Marker* inB = b.CreateGameObject("B")->AddComponent<Marker>();
    EXPECT_EQ(a.FindActive<Marker>(), inA);
    EXPECT_EQ(b.FindActive<Marker>(), inB);
    EXPECT_EQ(a.FindAllActive<Marker>().size(), 1u);
    // Both engines hold a Marker by now, so this also shows which one the short form picks.
    EXPECT_EQ(FindActive<Marker>(), inB) << "the shorthand searches the current engine (b)";
}

TEST_F(TwoEngines, EachListsOnlyItsOwnCanvases) {
    ui::Install(a);
    ui::Install(b);
    auto* inA = a.CreateGameObject("CanvasA")->AddComponent<ui::Canvas>();
    auto* inB = b.CreateGameObject("CanvasB")->AddComponent<ui::Canvas>();
    // An assertion that stops the test, because the next line reads element 0.
    ASSERT_EQ(ui::ActiveCanvases(a).size(), 1u);
    EXPECT_EQ(ui::ActiveCanvases(a)[0], inA);
    ASSERT_EQ(ui::ActiveCanvases(b).size(), 1u);
    EXPECT_EQ(ui::ActiveCanvases(b)[0], inB);
    EXPECT_FALSE(Lists(ui::ActiveCanvases(), inA)) << "the current engine (b) shows a's canvas";

    // A panel of a's under the pointer is not hit in b, the current engine.
    GameObject* panel = a.CreateGameObject("Panel");
    // Hangs the panel under a's canvas, so it belongs to a canvas that b must not search.
    panel->transform().SetParent(&inA->transform(), false);
    panel->AddComponent<ui::UIRect>()->sizeDelta = {400, 400};
    panel->AddComponent<ui::Image>();
    // A panel of 400 by 400 gives the hit test something to find at the middle of the screen. b
    // has a canvas but no image, so the right answer there is nothing.
    const Vec2 centre(Screen::width() / 2.0f, Screen::height() / 2.0f);
    EXPECT_EQ(ui::TopmostAt(centre), nullptr) << "b's hit test found a's panel";

    inA->gameObject().SetActive(false);
    EXPECT_TRUE(ui::ActiveCanvases(a).empty());
    EXPECT_EQ(ui::ActiveCanvases(b).size(), 1u) << "hiding a's canvas touched b's";
}

TEST_F(TwoEngines, EachNamesItsOwnLayers) {
    // Asking for an unknown name claims the first free slot for it, so this call changes a.
    const int droplet = Layers::SlotOf(a, "Droplet");
    EXPECT_EQ(droplet, 8) << "the first free slot";
    EXPECT_EQ(Layers::SlotOf(b, "Glass"), 8) << "b's first free slot was taken by a";
    EXPECT_EQ(Layers::NameOfSlot(a, 8), "Droplet");
    EXPECT_EQ(Layers::NameOfSlot(b, 8), "Glass");
    // Glass already holds slot 8 in b, so Droplet gets 9 there while it stays at 8 in a. A slot
    // number therefore means something only together with its engine.
    EXPECT_EQ(Layers::SlotOf(b, "Droplet"), 9);
    // A name that already has a slot gets the same one back and does not claim another.
    EXPECT_EQ(Layers::SlotOf(a, "Droplet"), droplet);
    EXPECT_EQ(Layers::SlotOf("Glass"), 8) << "the shorthand acts on the current engine (b)";
    EXPECT_EQ(Layers::NameOfSlot(a, 5), "UI") << "built-in names in every engine";
}

TEST(NewEngine, StartsWithNoCanvasesAndOnlyTheBuiltInLayers) {
    {
        // The inner block destroys this engine before the next is made, so state kept outside the
        // engine would show up in the second one.
        Engine first{Engine::Config{1.0 / 60, false}};
        first.CreateGameObject("Canvas")->AddComponent<ui::Canvas>();
        EXPECT_EQ(Layers::SlotOf(first, "Droplet"), 8);
    }
    Engine next{Engine::Config{1.0 / 60, false}};
    EXPECT_TRUE(ui::ActiveCanvases(next).empty());
    // Has to come before SlotOf, which would itself fill the slot.
    EXPECT_EQ(Layers::NameOfSlot(next, 8), "");
    EXPECT_EQ(Layers::SlotOf(next, "Glass"), 8);
}

}  // namespace
