#pragma once
// On-screen panels: canvases, laid-out rectangles, images and text labels, pointer events
// delivered to game components, and the hit test. Headless: this module keeps the data,
// a renderer draws it (CollectDrawList).
//
// Units. Screen: screen points (platform/core/ScreenSpace.h: pixels, bottom-left origin,
// y up), as input reports them. Canvas: reference units, bottom-left origin, y up;
// canvas = screen / Canvas::ScaleFactor(). Every Rect
// below is in canvas units; ToTopDown converts one for a renderer whose canvas runs down.
//
// Layout. An element is an object with a UIRect under an object with a Canvas. Its rect is
// placed in its parent's rect by anchors, pivot, anchored position and size delta (the
// canvas object spans the whole canvas), then scaled about its pivot by the object's local
// scale (x, y), parents' scales included: a press tween that scales a button scales what
// is drawn and hit. Objects without a UIRect pass their parent's rect through. Transform
// positions and rotations are not used, nor the canvas object's own transform. A canvas nested in
// another is laid out and ordered on its own.
//
// Clipping. A RectMask clips what its object and everything under it draw to its rect (as
// scaled), so a card that scales in never shows content outside its still-small rect;
// masks nested in masks clip to the overlap. Text scales with its element like images do.
//
// Order. Canvases by sortOrder (ties: the order they were enabled), then hierarchy order:
// a parent before its children, siblings in order. Later is drawn on top, hit first.
//
// Pointer events. EventSystem replays each frame's pointer events (after InputSystem). A
// touch enters on down and exits on up; a mouse also enters and exits as it moves. Hover
// follows a held pointer every frame (an element scaled or moved out from under it
// exits). Enter and exit go to every object from the hit element up to the root; down, up
// and click go to the first object up the chain with a handler of that kind. A tap gives
// enter, down, up, click, exit. Click needs down and up on the same handler object. Only
// enabled components on active objects receive events; only the left mouse button counts.
//
// Setup: ui::Install(engine) (adds input too, registers the UI types for scene files).
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/assets/Codecs.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/ui/IconKind.h"

namespace engine::ui {

/// Axis-aligned rectangle: bottom-left corner and size (canvas units unless said otherwise).
struct Rect {
    Vec2 min{0, 0};
    Vec2 size{0, 0};
    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + 0.5f * size; }
    /// Half-open: the left and bottom edges are inside, the right and top ones are not.
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
    }
};

/// The same rect measured from the top-left corner, y down, for a canvas `canvasSize` tall.
Rect ToTopDown(const Rect& r, Vec2 canvasSize);

// ---- Canvas ----------------------------------------------------------------------------

/// Root of a panel hierarchy: a reference resolution scaled to the screen.
class Canvas : public Component {
  public:
    Vec2 designSize{1080, 1920};  ///< canvas units the layout is authored for
    float heightWeight = 0;       ///< 0 match the width, 1 the height, between blends
    /// The widest screen (width : height) the layout is matched to; a wider one (landscape,
    /// desktop) scales it as a screen that wide and as tall would, so the panels keep
    /// their phone size against the play area. 0: no limit, the width always counts.
    float widestAspect = 0;
    int sortOrder = 0;  ///< higher is drawn on top

    /// Screen pixels per canvas unit for a `screen` of that size in pixels.
    float ScaleFactor(Vec2 screen) const;
    /// Screen pixels per canvas unit for the current screen.
    float ScaleFactor() const { return ScaleFactor(CurrentScreen()); }
    /// Canvas extent in canvas units (one side may exceed the reference).
    Vec2 Size(Vec2 screen) const { return screen / ScaleFactor(screen); }
    Vec2 Size() const { return Size(CurrentScreen()); }
    /// Screen pixel -> canvas point, for the current screen.
    Vec2 ScreenToCanvas(Vec2 pixel) const { return pixel / ScaleFactor(); }
    /// Canvas point -> screen pixel, for the current screen.
    Vec2 CanvasToScreen(Vec2 point) const { return point * ScaleFactor(); }
    /// Screen size in pixels as the input system reports it.
    static Vec2 CurrentScreen();

    void Enabled() override;
    void Disabled() override;
};

/// Enabled canvases on active objects, back to front. Tracked process-wide: one running
/// engine at a time.
std::span<Canvas* const> ActiveCanvases();

// ---- Layout ----------------------------------------------------------------------------

/// Where an element sits in its parent's rect.
class UIRect : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};   ///< 0..1 of the parent rect
    Vec2 anchorMax{0.5f, 0.5f};   ///< 0..1 of the parent rect; equal anchors fix the size
    Vec2 pivot{0.5f, 0.5f};       ///< 0..1 of this rect: the point placed and scaled about
    Vec2 anchoredPosition{0, 0};  ///< pivot offset from the anchors' point, canvas units
    Vec2 sizeDelta{100, 100};     ///< size beyond the anchors' span, canvas units

    /// The element's rect in canvas units, with scales applied.
    Rect CanvasRect() const;
    /// The element's rect in screen pixels for the current screen.
    Rect ScreenRect() const;
    /// Unscaled size in canvas units.
    Vec2 Size() const;
    /// The canvas it is laid out in, or null.
    Canvas* canvas() const;
};

// ---- Graphics --------------------------------------------------------------------------

/// Which part a fill amount below 1 keeps.
enum class FillDirection { LeftToRight };

/// A filled rounded rectangle (or an icon). Needs a UIRect on its object; hidden and not
/// hit while disabled (enabled()).
class Image : public Component {
  public:
    Color color{1, 1, 1, 1};
    float cornerRadius = 0;  ///< canvas units
    float fillAmount = 1;    ///< 0..1: the part drawn, from the fill direction's start
    FillDirection fillDirection = FillDirection::LeftToRight;
    bool raycastTarget = true;  ///< takes part in the hit test (the full rect, any alpha)
    float outlineWidth = 0;     ///< canvas units, drawn inside the edge; 0 none
    Color outlineColor{0, 0, 0, 1};
    IconKind icon = IconKind::None;  ///< not None: draw this icon in `color`, fit to the rect
};

/// Clips the drawing of its object and its descendants to the object's rect.
class RectMask : public Component {};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

/// A text label placed in its object's UIRect. Never hit.
class Text : public Component {
  public:
    std::string text;
    float fontSize = 48;  ///< line height, canvas units
    Color color{1, 1, 1, 1};
    HAlign align = HAlign::Center;
    VAlign valign = VAlign::Middle;
    bool bold = false;
    float outlineWidth = 0;  ///< fraction of the font size, 0 none
    Color outlineColor{0, 0, 0, 1};
};

/// One element for a renderer: what to draw where, back to front.
struct DrawItem {
    const Canvas* canvas = nullptr;
    const GameObject* object = nullptr;
    const Image* image = nullptr;  ///< enabled image, or null (draw it first)
    const Text* text = nullptr;    ///< enabled label, or null (draw it over the image)
    Rect rect;                     ///< canvas units, bottom-left origin
    Vec2 scale{1, 1};              ///< the element's scale, parents' included (text size)
    bool clipped = false;          ///< under a RectMask: draw only inside `clip`
    Rect clip;                     ///< canvas units, bottom-left origin; may be empty
};
/// Every element with an enabled image or text, back to front; `out` is cleared first.
void CollectDrawList(std::vector<DrawItem>& out);

// ---- Hit test --------------------------------------------------------------------------

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Image* image = nullptr;
    Canvas* canvas = nullptr;
    Rect rect;  ///< the image's rect in canvas units
};
/// Every raycast-target image under a screen point (pixels), topmost first; `out` is
/// cleared first.
void RaycastAll(Vec2 screenPos, std::vector<RaycastResult>& out);
std::vector<RaycastResult> RaycastAll(Vec2 screenPos);
/// The topmost raycast-target image's object under a screen point, or null.
GameObject* TopmostAt(Vec2 screenPos);
/// True when any raycast-target image is under the screen point (pixels).
bool IsPointerOverUI(Vec2 screenPos);
/// True when any raycast-target image is under the primary pointer.
bool IsPointerOverUI();

// ---- Pointer events --------------------------------------------------------------------

struct PointerEventData {
    int pointerId = 0;  ///< finger index, or input::kMouseFinger
    bool isTouch = true;
    Vec2 position{0, 0};                ///< screen pixels
    Vec2 pressPosition{0, 0};           ///< where the current press began, screen pixels
    GameObject* hitObject = nullptr;    ///< topmost element under the pointer, or null
    GameObject* pressObject = nullptr;  ///< object that took the current press, or null
};

struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

/// Turns the input system's pointer events into the handler calls above (EarlyUpdate).
class EventSystem final : public System {
  public:
    /// Right after the input system.
    static constexpr int kOrder = -990;
    EventSystem();
    ~EventSystem() override;
    void EarlyUpdate(Engine& engine) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Settings of the UI module (none yet).
struct UiDef {};
/// Adds an EventSystem (and an InputSystem) to `engine` unless present and registers the UI
/// types; returns the event system.
EventSystem& Install(Engine& engine, const UiDef& def = {});

/// Registers Canvas, UIRect, Image and Text with the asset registry (ui::Install does).
void RegisterUiTypes();

}  // namespace engine::ui

// Scene files name these enums ("icon": "SpeakerOn"); plain integers are read too.
namespace engine::assets {
template <>
struct FieldCodec<ui::IconKind> {
    static void Read(const nlohmann::json& j, ui::IconKind& v, ReadContext& ctx);
    static nlohmann::json Write(ui::IconKind v, WriteContext&);
};
template <>
struct FieldCodec<ui::FillDirection> {
    static void Read(const nlohmann::json& j, ui::FillDirection& v, ReadContext& ctx);
    static nlohmann::json Write(ui::FillDirection v, WriteContext&);
};
template <>
struct FieldCodec<ui::HAlign> {
    static void Read(const nlohmann::json& j, ui::HAlign& v, ReadContext& ctx);
    static nlohmann::json Write(ui::HAlign v, WriteContext&);
};
template <>
struct FieldCodec<ui::VAlign> {
    static void Read(const nlohmann::json& j, ui::VAlign& v, ReadContext& ctx);
    static nlohmann::json Write(ui::VAlign v, WriteContext&);
};
}  // namespace engine::assets
