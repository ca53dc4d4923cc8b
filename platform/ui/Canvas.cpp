// Canvas scaling and the list of canvases that are shown.
#include <algorithm>

#include "platform/core/ScreenSpace.h"

#include "platform/input/Input.h"
#include "platform/ui/Ui.h"

namespace engine::ui {

namespace {
// Enabled canvases in the order they were enabled; sorted by sortOrder when read.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

float Canvas::ScaleFactor(Vec2 screen) const {
    return MatchScale(screen, designSize, heightWeight, widestAspect);
}

Vec2 Canvas::CurrentScreen() {
    return Vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

void Canvas::Enabled() {
    Registry().push_back(this);
}

void Canvas::Disabled() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

std::span<Canvas* const> ActiveCanvases() {
    // Insertion sort: stable, allocation-free and linear on the usual already-sorted list;
    // sort orders may change at any time, so it runs on every read.
    auto& r = Registry();
    for (std::size_t i = 1; i < r.size(); ++i) {
        Canvas* c = r[i];
        std::size_t j = i;
        for (; j > 0 && r[j - 1]->sortOrder > c->sortOrder; --j) r[j] = r[j - 1];
        r[j] = c;
    }
    return r;
}

Rect ToTopDown(const Rect& r, Vec2 canvasSize) {
    return {{r.min.x, canvasSize.y - r.min.y - r.size.y}, r.size};
}

}  // namespace engine::ui
