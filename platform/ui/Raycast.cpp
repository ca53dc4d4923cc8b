// Hit test: raycast-target images under a screen point, and the renderer's draw list.
#include <algorithm>

#include "platform/input/Input.h"
#include "platform/ui/Layout.h"

namespace engine::ui {

namespace {
// The image that takes part in the hit test on `obj`, or null.
Image* TargetImage(GameObject& obj) {
    // WalkObject hands an object without a UIRect its parent's frame, so without this check an
    // image on such an object would be hit across the whole parent rect.
    if (!obj.GetComponent<UIRect>()) return nullptr;
    for (auto& c : obj.components()) {
        auto* img = dynamic_cast<Image*>(c.get());
        // The first image in component order that passes wins; a disabled or non-target image is
        // skipped and does not hide a later one.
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
        // Dividing by the scale factor turns pixels into canvas units: at factor 0.5, pixel (270,
        // 480) tests canvas point (540, 960).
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
        // The walk runs back to front, so each hit overwrites the one below it and the last one
        // left is the topmost. Stopping early would return the backmost.
        top = r.gameObject;
        return false;
    });
    return top;
}

bool IsPointerOverUI(Vec2 screenPos) {
    // One hit settles the answer, so returning true ends the walk at once.
    return WalkHits(screenPos, [](const RaycastResult&) { return true; });
}

bool IsPointerOverUI() {
    return IsPointerOverUI(input::PointerPosition());
}

namespace {
// Narrows `item`'s clip by every enabled mask on `obj` and its parents up to the canvas.
void ApplyMasks(const GameObject& obj, Vec2 screen, DrawItem& item) {
    for (const Transform* t = &obj.transform(); t; t = t->Parent()) {
        const GameObject& o = t->gameObject();
        // The canvas ends the climb before its own mask is looked at, so masks outside a nested
        // canvas do not clip it.
        if (o.GetComponent<Canvas>()) return;
        const RectMask* mask = o.GetComponent<RectMask>();
        if (!mask || mask->IsDestroyed() || !mask->enabled()) continue;
        const Rect m = detail::FrameOf(o, screen).ToCanvas();
        // The first mask sets the clip outright, because intersecting with the default zero-size
        // clip would leave nothing to draw.
        if (!item.clipped) {
            item.clipped = true;
            item.clip = m;
            continue;
        }
        const Vec2 lo = glm::max(item.clip.min, m.min);
        const Vec2 hi = glm::min(item.clip.max(), m.max());
        // Masks that do not overlap give hi below lo. Spans 0..100 and 150..250 give 100 - 150 =
        // -50, held at 0, so the clip is empty rather than negative.
        item.clip = {lo, glm::max(hi - lo, Vec2(0, 0))};
    }
}
}  // namespace

void CollectDrawList(std::vector<DrawItem>& out) {
    out.clear();
    const Vec2 screen = Canvas::CurrentScreen();
    detail::WalkCanvases([&](Canvas& canvas, GameObject& obj, const detail::Frame& f) {
        if (!obj.GetComponent<UIRect>()) return false;
        DrawItem item;
        item.canvas = &canvas;
        item.object = &obj;
        item.rect = f.ToCanvas();
        // ToCanvas already turns a mirrored rect into a positive size, so the scale drops its sign
        // to match.
        item.scale = glm::abs(f.scale);
        ApplyMasks(obj, screen, item);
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
