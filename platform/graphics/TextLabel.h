#pragma once
// Text in the world: a label on a gate ("3x") or a container ("12/50"), drawn at its
// object's position facing the viewer. Panel text is ui::Text, not this.
#include <string>

#include "platform/graphics/Renderer.h"

namespace engine::graphics {

enum class TextAlign : int { Left = 0, Center = 1, Right = 2 };

/// The text is anchored at the object's position: its left end, centre or right end by
/// `alignment`, vertically centred. Its colour is the renderer's DrawColor().
class TextLabel : public Renderer {
  public:
    std::string text;
    float fontSize = 1.0f;  ///< line height in the object's local units
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 0;  ///< fraction of the font size, 0 none
    TextAlign alignment = TextAlign::Center;
    bool bold = true;

    /// Replaces the text.
    void SetText(std::string value) { text = std::move(value); }

    RendererKind kind() const override { return RendererKind::Text; }
    /// An estimate (average glyph width 0.6 of the line height); the renderer measures
    /// the real text.
    Bounds bounds() const override;

    /// Anchor point in world space.
    Vec3 WorldPosition() const;
    /// Line height in world units: fontSize times the object's world y scale, so a scale
    /// tween on the label grows the text.
    float WorldFontSize() const;
};

}  // namespace engine::graphics
