#pragma once
// Internal: rect layout and the back-to-front walk over every canvas's elements.
#include "platform/core/GameObject.h"
#include "platform/ui/Ui.h"

namespace engine::ui::detail {

/// A rect in the local units of a level of the hierarchy, and how those units map to the
/// canvas: canvas = offset + scale * local, per axis (scales about pivots compose so).
struct Frame {
    Rect rect;
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};
    /// The rect in canvas units.
    Rect ToCanvas() const;
};

/// The whole canvas, `size` canvas units.
Frame CanvasFrame(Vec2 size);
/// An element's frame inside its parent's, scaled by `localScale` about its pivot.
Frame ChildFrame(const Frame& parent, const UIRect& r, Vec2 localScale);
/// The frame of `obj` computed up its parent chain (its canvas's full frame for the canvas
/// object, a zero frame for an object outside every canvas).
Frame FrameOf(const GameObject& obj, Vec2 screen);

/// Calls visit(canvas, object, frame) for every active object of every active canvas,
/// back to front; stops early when visit returns true. Returns whether it stopped.
template <class Visit>
bool WalkObject(Canvas& canvas, GameObject& obj, const Frame& frame, Visit& visit) {
    if (visit(canvas, obj, frame)) return true;
    for (Transform* childT : obj.transform().Children()) {
        GameObject& child = childT->gameObject();
        // Inactive subtrees are hidden; nested canvases are walked on their own.
        if (!child.activeSelf() || child.IsDestroyed() || child.GetComponent<Canvas>()) continue;
        const UIRect* r = child.GetComponent<UIRect>();
        const Vec3& s = childT->LocalScale();
        const Frame f = r ? ChildFrame(frame, *r, Vec2(s.x, s.y)) : frame;
        if (WalkObject(canvas, child, f, visit)) return true;
    }
    return false;
}

template <class Visit>
bool WalkCanvases(Visit&& visit) {
    const Vec2 screen = Canvas::CurrentScreen();
    for (Canvas* c : ActiveCanvases()) {
        if (WalkObject(*c, c->gameObject(), CanvasFrame(c->Size(screen)), visit)) return true;
    }
    return false;
}

}  // namespace engine::ui::detail
