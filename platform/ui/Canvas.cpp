// Canvas scaling and the list of canvases that are shown.
#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/ScreenSpace.h"

#include "platform/input/Input.h"
#include "platform/ui/State.h"
#include "platform/ui/Ui.h"

namespace engine::ui {

namespace {
std::vector<Canvas*>& Registry(Engine& engine) {
    return engine.context().FindOrEmplace<UiState>().canvases;
}
}  // namespace

float Canvas::ScaleFactor(Vec2 screen) const {
    return MatchScale(screen, designSize, heightWeight, widestAspect);
}

Vec2 Canvas::CurrentScreen() {
    return Vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

void Canvas::Enabled() {
    Registry(engine()).push_back(this);
}

void Canvas::Disabled() {
    auto& r = Registry(engine());
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

std::span<Canvas* const> ActiveCanvases(Engine& engine) {
    // Insertion sort: stable, allocation-free and linear on the usual already-sorted list;
    // sort orders may change at any time, so it runs on every read.
    auto& r = Registry(engine);
    for (std::size_t i = 1; i < r.size(); ++i) {
        Canvas* c = r[i];
        std::size_t j = i;
        for (; j > 0 && r[j - 1]->sortOrder > c->sortOrder; --j) r[j] = r[j - 1];
        r[j] = c;
    }
    return r;
}

std::span<Canvas* const> ActiveCanvases() {
    return ActiveCanvases(Engine::Current());
}

Rect ToTopDown(const Rect& r, Vec2 canvasSize) {
    return {{r.min.x, canvasSize.y - r.min.y - r.size.y}, r.size};
}

}  // namespace engine::ui
