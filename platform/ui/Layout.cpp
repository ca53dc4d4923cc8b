// Rect layout: anchors, pivot, anchored position and size delta inside the parent's rect,
// then the object's local scale about the pivot.
#include "platform/ui/Layout.h"

namespace engine::ui {
namespace detail {

Rect Frame::ToCanvas() const {
    Vec2 a = offset + scale * rect.min;
    Vec2 b = offset + scale * rect.max();
    // A negative scale mirrors the rect; keep min at the lower-left corner.
    return {glm::min(a, b), glm::abs(b - a)};
}

Frame CanvasFrame(Vec2 size) {
    return Frame{{{0, 0}, size}, {0, 0}, {1, 1}};
}

Frame ChildFrame(const Frame& parent, const UIRect& r, Vec2 localScale) {
    const Rect& p = parent.rect;
    const Vec2 a0 = p.min + r.anchorMin * p.size;
    const Vec2 a1 = p.min + r.anchorMax * p.size;
    const Vec2 size = (a1 - a0) + r.sizeDelta;
    const Vec2 pivotAt = a0 + (a1 - a0) * r.pivot + r.anchoredPosition;
    Frame f;
    f.rect = {pivotAt - r.pivot * size, size};
    // Scaling about the pivot in the parent's units: x' = pivot + (x - pivot) * s.
    f.offset = parent.offset + parent.scale * pivotAt * (Vec2(1, 1) - localScale);
    f.scale = parent.scale * localScale;
    return f;
}

Frame FrameOf(const GameObject& obj, Vec2 screen) {
    if (const Canvas* c = obj.GetComponent<Canvas>()) return CanvasFrame(c->Size(screen));
    const Transform* parentT = obj.transform().Parent();
    const Frame parent = parentT ? FrameOf(parentT->gameObject(), screen) : Frame{};
    const UIRect* r = obj.GetComponent<UIRect>();
    if (!r) return parent;
    const Vec3& s = obj.transform().LocalScale();
    return ChildFrame(parent, *r, Vec2(s.x, s.y));
}

}  // namespace detail

Rect UIRect::CanvasRect() const {
    return detail::FrameOf(gameObject(), Canvas::CurrentScreen()).ToCanvas();
}

Rect UIRect::ScreenRect() const {
    const Rect r = CanvasRect();
    const Canvas* c = canvas();
    const float k = c ? c->ScaleFactor() : 1.0f;
    return {r.min * k, r.size * k};
}

Vec2 UIRect::Size() const {
    return detail::FrameOf(gameObject(), Canvas::CurrentScreen()).rect.size;
}

Canvas* UIRect::canvas() const {
    for (const Transform* t = &transform(); t; t = t->Parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

}  // namespace engine::ui
