#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"

// An engine at 1/60 s a frame with input and the event system, a 1080x1920 screen and one
// canvas at the default reference resolution.
struct UiTest : ::testing::Test {
    engine::Engine engine{engine::Engine::Config{1.0 / 60.0, false}};
    engine::ui::EventSystem& events = engine::ui::Install(engine);
    engine::input::InputSystem& input = *engine.GetSystem<engine::input::InputSystem>();
    engine::GameObject* canvasObject = engine.CreateGameObject("Canvas");
    engine::ui::Canvas* canvas = canvasObject->AddComponent<engine::ui::Canvas>();

    UiTest() { input.SetScreenSize(1080, 1920); }

    /// An element with a rect of `size` canvas units centred on `center`, measured from
    /// the parent rect's bottom-left corner.
    engine::GameObject* Element(const std::string& name, engine::GameObject* parent,
                                engine::Vec2 center, engine::Vec2 size) {
        engine::GameObject* o = engine.CreateGameObject(name);
        o->transform().SetParent(&parent->transform(), false);
        auto* r = o->AddComponent<engine::ui::UIRect>();
        r->anchorMin = r->anchorMax = {0, 0};
        r->anchoredPosition = center;
        r->sizeDelta = size;
        return o;
    }
    /// An element with an image (a panel or a button).
    engine::GameObject* Panel(const std::string& name, engine::GameObject* parent,
                              engine::Vec2 center, engine::Vec2 size) {
        engine::GameObject* o = Element(name, parent, center, size);
        o->AddComponent<engine::ui::Image>();
        return o;
    }
    /// One finger taps `pos` (screen pixels): down one frame, up the next.
    void Tap(engine::Vec2 pos) {
        input.PointerDown(0, pos);
        engine.Tick();
        input.PointerUp(0, pos);
        engine.Tick();
    }
};
