// Hit test: raycast-target images under a screen point, and the renderer's draw list.
#include <algorithm>

#include "platform/input/Input.h"
#include "platform/ui/Layout.h"

namespace engine::ui {

namespace {
// The image that takes part in the hit test on `obj`, or null.
Image* TargetImage(GameObject& obj) {
    // An object without a UIRect is walked with its parent's frame, so it has no rect of its own
    // to hit.
    if (!obj.GetComponent<UIRect>()) return nullptr;
    for (auto& c : obj.components()) {
        auto* img = dynamic_cast<Image*>(c.get());
        if (img && !img->IsDestroyed() && img->enabled() && img->raycastTarget) return img;
    }
    return nullptr;
}

// Calls hit(result) for every target image under `screenPos`, back to front.
template <class Hit>
bool WalkHits(Vec2 screenPos, Hit&& hit) {
    const Vec2 screen = Canvas::CurrentScreen();
    return detail::WalkCanvases([&](Canvas& canvas, GameObject& obj, const detail::Frame& f) {
        Image* img = TargetImage(obj);
        if (!img) return false;
        const Rect r = f.ToCanvas();
        // Rects are in canvas units, so the screen point is converted first: at a scale factor of
        // 2, (200, 100) becomes (100, 50).
        if (!r.Contains(screenPos / canvas.ScaleFactor(screen))) return false;
        return hit(RaycastResult{&obj, img, &canvas, r});
    });
}
}  // namespace

void RaycastAll(Vec2 screenPos, std::vector<RaycastResult>& out) {
    out.clear();
    WalkHits(screenPos, [&](const RaycastResult& r) {
        out.push_back(r);
        return false;
    });
    // The walk runs back to front; reversed, the first result is the topmost, the same object
    // TopmostAt returns.
    std::reverse(out.begin(), out.end());
}

std::vector<RaycastResult> RaycastAll(Vec2 screenPos) {
    std::vector<RaycastResult> out;
    RaycastAll(screenPos, out);
    return out;
}

GameObject* TopmostAt(Vec2 screenPos) {
    GameObject* top = nullptr;
    WalkHits(screenPos, [&](const RaycastResult& r) {
        // Each later hit lies in front of the earlier ones, so the last one wins and the walk
        // cannot stop early. Null if nothing is hit.
        top = r.gameObject;
        return false;
    });
    return top;
}

bool IsPointerOverUI(Vec2 screenPos) {
    // Any hit will do, so the walk stops at the first.
    return WalkHits(screenPos, [](const RaycastResult&) { return true; });
}

bool IsPointerOverUI() {
    return IsPointerOverUI(input::PointerPosition());
}

void CollectDrawList(std::vector<DrawItem>& out) {
    out.clear();
    detail::WalkCanvases([&](Canvas& canvas, GameObject& obj, const detail::Frame& f) {
        if (!obj.GetComponent<UIRect>()) return false;
        DrawItem item{&canvas, &obj, nullptr, nullptr, f.ToCanvas()};
        // The first enabled image and the first enabled text share one item; further ones on the
        // same object are not drawn. Items stay in back-to-front order.
        for (auto& c : obj.components()) {
            if (c->IsDestroyed() || !c->enabled()) continue;
            if (!item.image) item.image = dynamic_cast<const Image*>(c.get());
            if (!item.text) item.text = dynamic_cast<const Text*>(c.get());
        }
        if (item.image || item.text) out.push_back(item);
        return false;
    });
}

}  // namespace engine::ui
