/*
 * Measures a running level against the steered body and the start panel, and reports each clash as
 * a line of text. The first pass works in world units: it sweeps the body's box across its band at
 * each stage's height and tests the level's colliders against it. The second works in screen
 * pixels: it collects the panel's texts and images, then projects the level's labels, gates and
 * eaters onto the same screen. Both reduce shapes to axis-aligned boxes, so a clash means that
 * boxes overlap, not necessarily outlines. When a needed scene object is absent, that becomes a
 * fault and the remaining checks are skipped.
 */
#include "tools/level_check/PlayValidation.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "app/play/CameraController.h"
#include "app/play/DropletEater.h"
#include "app/play/Multiplier.h"
#include "app/play/PingPongMover.h"
#include "app/play/SwipeController.h"
#include "app/startup/Level.h"
#include "app/ui/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/TextLabel.h"
#include "platform/input/Input.h"
#include "platform/physics2d/Bodies2D.h"
#include "platform/ui/Ui.h"

namespace droplets {
namespace {

namespace gfx = engine::graphics;
using engine::GameObject;
using engine::Vec2;

struct Box {
    Vec2 lo{0}, hi{0};
    // The comparisons are strict, so boxes that merely touch do not overlap: 0 to 2 and 2 to 4 are
    // apart.
    bool Overlaps(const Box& o) const {
        return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y;
    }
    Box Union(const Box& o) const { return {glm::min(lo, o.lo), glm::max(hi, o.hi)}; }
};

template <class T>
std::vector<T*> All(const GameObject& o) {
    std::vector<T*> out;
    o.GetComponents(out);
    return out;
}

// Visits the object first, then its children depth first, inactive ones included; callers that
// care must test for that.
void ForEach(GameObject& o, const std::function<void(GameObject&)>& f) {
    f(o);
    for (engine::Transform* child : o.transform().Children()) ForEach(child->gameObject(), f);
}

std::optional<Box> ColliderBox(const engine::physics2d::Collider2D& c) {
    const engine::physics2d::AABB b = c.bounds();
    // Only a box without extent on both axes is dropped. A flat one, such as a level edge, still
    // counts as an obstacle.
    if (b.upper.x <= b.lower.x && b.upper.y <= b.lower.y) return std::nullopt;
    return Box{b.lower, b.upper};
}

/// How far the object or one of its parents moves either way along x.
float Travel(GameObject& o) {
    float travel = 0;
    // Ranges add up along the parent chain: 2 on the object and 3 on its parent give 5, the
    // furthest the two can shift it together.
    for (engine::Transform* t = &o.transform(); t; t = t->Parent())
        if (auto* m = t->gameObject().GetComponent<PingPongMover>()) travel += std::abs(m->Range);
    return travel;
}

/// The steered body's box where it stands: its colliders and what it draws.
std::optional<Box> SteeredBox(GameObject& body) {
    std::optional<Box> box;
    // The first box is taken as it is. Starting from a default Box would pull the world origin
    // into the union.
    auto add = [&](const Box& b) { box = box ? box->Union(b) : b; };
    ForEach(body, [&](GameObject& o) {
        for (auto* c : All<engine::physics2d::Collider2D>(o))
            if (auto b = ColliderBox(*c)) add(*b);
        for (auto* r : All<gfx::Renderer>(o)) {
            const gfx::Bounds b = r->bounds();
            add({Vec2(b.min()), Vec2(b.max())});
        }
    });
    return box;
}

/// A world box on the screen the panels are laid out for, pixels from the bottom left.
Box OnScreen(const gfx::Camera& camera, const gfx::Bounds& b) {
    const Vec2 screen(static_cast<float>(engine::Screen::width()),
                      static_cast<float>(engine::Screen::height()));
    const engine::Vec3 p = camera.WorldToScreenPoint(b.min(), screen);
    const engine::Vec3 q = camera.WorldToScreenPoint(b.max(), screen);
    // The projected corners are sorted again per axis, since Overlaps relies on lo being the
    // smaller.
    return {glm::min(Vec2(p), Vec2(q)), glm::max(Vec2(p), Vec2(q))};
}

/// Where a panel text's letters fall in its rect, estimated as the world labels estimate
/// their own width (0.6 of the size a bold letter, 0.5 a regular one).
Box TextInk(const engine::ui::Text& text, const engine::ui::UIRect& rect) {
    const engine::ui::Rect r = rect.ScreenRect();
    const engine::ui::Rect c = rect.CanvasRect();
    // Pixels per canvas unit, taken from the rect's height in both spaces; a rect without height
    // falls back to 1.
    const float scale = c.size.y > 0 ? r.size.y / c.size.y : 1.0f;
    const float size = text.fontSize * scale;
    // Two bold letters of size 30 at scale 1.5 give 0.6 x 45 x 2 = 54 pixels, capped at the rect's
    // width.
    const float width =
        std::min(r.size.x, (text.bold ? 0.6f : 0.5f) * size * static_cast<float>(text.text.size()));
    const Vec2 mid = r.center();
    return {mid - Vec2(0.5f * width, 0.5f * size), mid + Vec2(0.5f * width, 0.5f * size)};
}

}  // namespace

std::vector<std::string> ValidateLevelInPlay(engine::Engine& engine, const std::string& file) {
    std::vector<std::string> faults;
    auto fault = [&](const GameObject& o, const std::string& what) {
        faults.push_back(file + ": object '" + o.name() + "': " + what);
    };
    Level* level = engine.FindActive<Level>();
    SwipeController* swipe = engine.FindActive<SwipeController>();
    // Both pointers are dereferenced below, so without them there is nothing to measure.
    if (!level || !swipe || !swipe->ControllingObject || !swipe->BoundWith) {
        faults.push_back(file + ": the game scene has no level or no steered body to check");
        return faults;
    }
    GameObject& root = level->gameObject();

    // The steered body dragged across its whole band, on each stage's camera height.
    GameObject& body = *swipe->ControllingObject;
    const std::optional<Box> at = SteeredBox(body);
    if (!at) {
        fault(body, "the steered body has no shape to measure");
        return faults;
    }
    const float x = body.transform().Position().x;
    const float half = swipe->BoundWith->bounds().extents.x;
    // Subtracting x moves the body's box to x = 0, and half then extends it both ways, so the band
    // is taken as centred on x = 0. A body at x 1 with a box from 0 to 2 and a half of 4 reaches
    // from -5 to 5.
    const Box band{{at->lo.x - x - half, at->lo.y}, {at->hi.x - x + half, at->hi.y}};
    // Height offsets of the stages, the first being 0. The second is the distance from the camera
    // controller's present height to SecondCamPos, so the call must come while the camera still
    // stands at the first stage. With no controller, the height of SecondCamPos is used as it is.
    std::vector<float> stageDrops = {0.0f};
    if (level->SecondCamPos && CameraController::singleton)
        stageDrops.push_back(level->SecondCamPos->transform().Position().y -
                             CameraController::singleton->transform().Position().y);
    else if (level->SecondCamPos)
        stageDrops.push_back(level->SecondCamPos->transform().Position().y);
    ForEach(root, [&](GameObject& o) {
        for (auto* c : All<engine::physics2d::Collider2D>(o)) {
            std::optional<Box> b = ColliderBox(*c);
            if (!b) continue;
            const float travel = Travel(o);
            // Widened on both sides, so a moving part counts wherever it is in its swing.
            b->lo.x -= travel;
            b->hi.x += travel;
            for (float drop : stageDrops) {
                const Box reach{band.lo + Vec2(0, drop), band.hi + Vec2(0, drop)};
                if (b->Overlaps(reach)) {
                    fault(o, "lies within the steered body's reach (it would pass through it)");
                    // One fault per collider is enough, even if it is in reach on both stages.
                    break;
                }
            }
        }
    });

    // What the player must read or avoid, against the start panel's letters and icons.
    UIManager* ui = engine.FindActive<UIManager>();
    const gfx::Camera* camera = gfx::Camera::main();
    if (!ui || !ui->StartUI || !camera) {
        faults.push_back(file + ": the game scene has no start panel or camera to check");
        // Returns the faults already found among the colliders as well.
        return faults;
    }
    struct Covered {
        std::string what;
        Box box;
    };
    std::vector<Covered> panel;
    ForEach(*ui->StartUI, [&](GameObject& o) {
        // Skips just this object; ForEach still goes on to its children, which are inactive in the
        // hierarchy too and drop out the same way.
        if (!o.activeInHierarchy()) return;
        auto* rect = o.GetComponent<engine::ui::UIRect>();
        if (!rect) return;
        if (auto* t = o.GetComponent<engine::ui::Text>(); t && t->enabled() && !t->text.empty())
            panel.push_back({"text '" + t->text + "'", TextInk(*t, *rect)});
        // An enabled image counts with its whole rect, while a text counts only with its estimated
        // letters.
        if (auto* i = o.GetComponent<engine::ui::Image>(); i && i->enabled()) {
            const engine::ui::Rect r = rect->ScreenRect();
            panel.push_back({"icon '" + o.name() + "'", {r.min, r.max()}});
        }
    });
    ForEach(root, [&](GameObject& o) {
        std::optional<gfx::Bounds> important;
        if (auto* label = o.GetComponent<gfx::TextLabel>()) important = label->bounds();
        // For a gate or eater the collider's box replaces the bounds of a label on the same
        // object. Without a usable collider the label's bounds, if there are some, remain.
        if (o.GetComponent<Multiplier>() || o.GetComponent<DropletEater>())
            if (auto* c = o.GetComponent<engine::physics2d::Collider2D>())
                if (auto b = ColliderBox(*c))
                    important =
                        gfx::Bounds::FromMinMax(engine::Vec3(b->lo, 0), engine::Vec3(b->hi, 0));
        if (!important) return;
        // The panel boxes are in screen pixels, so the world bounds must be projected before the
        // two can be compared.
        const Box seen = OnScreen(*camera, *important);
        for (const Covered& p : panel)
            if (seen.Overlaps(p.box)) fault(o, "lies under the start panel's " + p.what);
    });
    return faults;
}

}  // namespace droplets
