// Vector icons built from distance-field shapes, so they stay crisp at any size and draw
// in the same batch as the panels around them. Each is laid out in icon units: -1..1
// across, y up, angles counter-clockwise in degrees.
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/render/RendererImpl.h"

namespace engine::render {

namespace {

class IconPainter {
  public:
    IconPainter(Renderer::Impl& m, glm::vec2 center, float size, Color color)
        : m_(m), center_(center), unit_(0.5f * size), color_(color) {}

    /// Rounded box at (x, y) of half size (hw, hh) turned `deg`.
    void Box(float x, float y, float hw, float hh, float r, float deg = 0.0f) {
        Add(x, y, deg, {hw, hh}, {hw * unit_, hh * unit_, r * unit_, 1e9f}, 0.0f, 0.0f, Fill());
    }
    /// Box drawn as a border `width` thick.
    void Frame(float x, float y, float hw, float hh, float r, float width) {
        const ShapeStyle style{Color(glm::vec3(color_), 0.0f), color_, width * unit_, 0.0f};
        Add(x, y, 0.0f, {hw, hh}, {hw * unit_, hh * unit_, r * unit_, 1e9f}, 0.0f, 0.0f, style);
    }
    /// Ring of `radius`, `width` thick, covering `spanDeg` around direction `dirDeg`.
    void Arc(float x, float y, float radius, float width, float dirDeg, float spanDeg) {
        const float e = radius + 0.5f * width;
        Add(x, y, dirDeg - 90.0f, {e, e}, {radius * unit_, 0.0f, 0.5f * width * unit_, 1e9f}, 1.0f,
            glm::radians(0.5f * spanDeg), Fill());
    }
    /// Triangle pointing along `dirDeg`, tip to base `length`, base `width` wide, centred
    /// between tip and base.
    void Arrowhead(float x, float y, float length, float width, float dirDeg) {
        const float e = std::max(length, width);
        Add(x, y, dirDeg - 90.0f, {e, e}, {0.5f * width * unit_, length * unit_, 0.0f, 1e9f}, 2.0f,
            0.0f, Fill());
    }

  private:
    ShapeStyle Fill() const { return {color_, Color(0.0f), 0.0f, 0.0f}; }
    void Add(float x, float y, float deg, glm::vec2 extent, glm::vec4 shape, float kind,
             float arcHalf, const ShapeStyle& style) {
        // Icon y is up, the canvas y is down: a counter-clockwise turn on screen maps the
        // shape's right axis to (cos, -sin) and its up axis to (-sin, -cos).
        const float a = glm::radians(deg);
        const glm::vec3 ax{std::cos(a), -std::sin(a), 0.0f};
        const glm::vec3 ay{-std::sin(a), -std::cos(a), 0.0f};
        m_.AddShape(m_.uiCamera, DepthTest::Disabled, {center_ + glm::vec2(x, -y) * unit_, 0.0f},
                    ax, ay, extent * unit_, shape, kind, arcHalf, style, 2.0f);
    }

    Renderer::Impl& m_;
    glm::vec2 center_;
    float unit_;
    Color color_;
};

void Speaker(IconPainter& p) {
    p.Box(-0.62f, 0.0f, 0.16f, 0.24f, 0.06f);
    p.Arrowhead(-0.36f, 0.0f, 0.56f, 0.98f, 180.0f);
}

void Phone(IconPainter& p) {
    p.Frame(0.0f, 0.0f, 0.34f, 0.62f, 0.12f, 0.12f);
    p.Box(0.0f, -0.42f, 0.08f, 0.04f, 0.04f);
}

void Slash(IconPainter& p) {
    p.Box(0.0f, 0.0f, 1.0f, 0.1f, 0.1f, -45.0f);
}

}  // namespace

void Renderer::DrawUIIcon(IconKind icon, glm::vec2 center, float size, Color color) {
    if (icon == IconKind::None) return;
    IconPainter p(*impl_, center, size, color);
    switch (icon) {
        case IconKind::None:
            break;
        case IconKind::SpeakerOn:
            Speaker(p);
            p.Arc(-0.2f, 0.0f, 0.42f, 0.13f, 0.0f, 90.0f);
            p.Arc(-0.2f, 0.0f, 0.72f, 0.13f, 0.0f, 100.0f);
            break;
        case IconKind::SpeakerOff:
            // The speaker with its waves, struck through: plainly the same sound, off.
            Speaker(p);
            p.Arc(-0.2f, 0.0f, 0.42f, 0.13f, 0.0f, 90.0f);
            p.Arc(-0.2f, 0.0f, 0.72f, 0.13f, 0.0f, 100.0f);
            Slash(p);
            break;
        case IconKind::VibrationOn:
            Phone(p);
            for (float side : {0.0f, 180.0f}) {
                p.Arc(0.0f, 0.0f, 0.62f, 0.11f, side, 50.0f);
                p.Arc(0.0f, 0.0f, 0.86f, 0.11f, side, 40.0f);
            }
            break;
        case IconKind::VibrationOff:
            Phone(p);
            Slash(p);
            break;
        case IconKind::Gear:
            for (int k = 0; k < 8; ++k) {
                const float a = glm::radians(45.0f * k);
                p.Box(0.66f * std::cos(a), 0.66f * std::sin(a), 0.17f, 0.15f, 0.04f, 45.0f * k);
            }
            p.Arc(0.0f, 0.0f, 0.45f, 0.32f, 90.0f, 360.0f);
            break;
        case IconKind::Retry:
            // Open at the upper right, the head at the top turning clockwise.
            p.Arc(0.0f, 0.0f, 0.58f, 0.2f, 240.0f, 290.0f);
            p.Arrowhead(0.1f, 0.58f, 0.42f, 0.56f, 0.0f);
            break;
        case IconKind::Next:
            p.Box(-0.2f, 0.0f, 0.48f, 0.12f, 0.12f);
            p.Arrowhead(0.38f, 0.0f, 0.62f, 0.9f, 0.0f);
            break;
        case IconKind::TapHand:
            // A pointing finger with a ripple round its tip: "touch here".
            p.Arc(-0.05f, 0.62f, 0.3f, 0.08f, 90.0f, 360.0f);
            p.Box(-0.05f, 0.12f, 0.12f, 0.46f, 0.12f);
            p.Box(0.12f, -0.5f, 0.38f, 0.36f, 0.2f);
            p.Box(-0.3f, -0.3f, 0.1f, 0.24f, 0.1f, 35.0f);
            break;
        case IconKind::Star:
            // Five points round a filled middle; tips at radius 0.95, the points' bases on
            // the inner pentagon.
            for (int k = 0; k < 5; ++k) {
                const float deg = 90.0f + 72.0f * static_cast<float>(k);
                const float a = glm::radians(deg);
                p.Arrowhead(0.62f * std::cos(a), 0.62f * std::sin(a), 0.66f, 0.43f, deg);
            }
            p.Arc(0.0f, 0.0f, 0.16f, 0.32f, 90.0f, 360.0f);
            break;
    }
}

}  // namespace engine::render
