#pragma once
// Rendering: a renderer that records a frame's draws into a list and submits the whole list
// in EndFrame, into a window's OpenGL ES 3.0 context (Window.h) or nowhere (headless).
//
// Draws keep the order they were made in (painter's order, back to front); consecutive
// draws that share shader and state merge into one GL call. World draws use the camera set
// by SetCamera (y up, metres); UI draws use the reference canvas of BeginUI (origin top
// left, y down). Screen points count from the bottom left (platform/core/ScreenSpace.h).
// A renderer made with CreateHeadless records and counts the same way but
// touches no GL, so game code runs unchanged without a display.
//
// Typical frame:
//   window->PollEvents([&](const SDL_Event& e) { ... });
//   if (window->IsMinimized()) continue;          // nothing to draw into
//   renderer->BeginFrame(Background::Gradient(top, bottom));
//   renderer->SetCamera(view, Perspective(40.0f, aspect, 0.1f, 100.0f));
//   renderer->DrawMesh(positions, normals, indices, model, color, DepthTest::LessEqual);
//   renderer->DrawDroplets(centers, 0.25f, Hex(0x1E9BFF));
//   renderer->BeginUI(1080, 1920);
//   renderer->DrawUIRect({{90, 1500}, {900, 260}}, {Hex(0xFFFFFF)}, 60.0f);
//   renderer->EndFrame();
//   window->Present();
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/DrawTerms.h"
#include "platform/render/Fwd.h"

namespace engine::render {

/// Straight (not premultiplied) RGBA, each 0..1.
using Color = glm::vec4;

/// Colour from 0xRRGGBB and an alpha 0..1.
constexpr Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f,
            alpha};
}

// ---- Camera helpers -----------------------------------------------------------------

/// Perspective projection; vertical field of view in degrees, aspect = width / height.
glm::mat4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ);

/// One droplet of the liquid body: its centre and half the streak it draws along its
/// motion (world units; zero for a droplet at rest, drawn round).
struct Droplet {
    glm::vec3 center{0.0f};
    glm::vec2 streak{0.0f};
};

/// A container that holds the liquid (a glass drawn as the box `center` +- `halfSize`,
/// world units, in the plane z = center.z): inside that box the liquid shows only between
/// its walls, `wall` thick on either side. Above and below the box the liquid is free; a
/// glass's bottom is what it stands on, drawn over the liquid.
struct LiquidHolder {
    glm::vec3 center{0.0f};
    glm::vec2 halfSize{0.0f};
    float wall = 0.0f;
};
/// The most holders one liquid body is clipped to; more are ignored.
inline constexpr int kMostLiquidHolders = 4;

struct Ray {
    glm::vec3 origin;
    glm::vec3 direction;  ///< unit length
};
/// World ray through a screen point (bottom-left origin, platform/core/ScreenSpace.h) of a
/// viewport of `viewport` pixels.
Ray ScreenRay(const glm::mat4& view, const glm::mat4& projection, glm::vec2 pixel,
              glm::ivec2 viewport);
/// Screen point (bottom-left origin) where a world point lands; z is window depth 0..1.
glm::vec3 WorldToScreen(const glm::mat4& view, const glm::mat4& projection, glm::vec3 world,
                        glm::ivec2 viewport);

// ---- Draw data ----------------------------------------------------------------------

/// Depth comparison of a draw against the scene depth buffer (a material's depthTest).
using DepthTest = CompareFunction;

/// How a mesh's colour is shaded: by the scene light and its normals, or plain.
enum class Lighting { Lit, Unlit };

/// Fill and border of a flat shape. Sizes are in the units of the space it is drawn in.
struct ShapeStyle {
    Color fill{1.0f};
    Color outline{0.0f};  ///< border colour, drawn inside the shape's edge
    float outlineWidth = 0.0f;
    float softness = 0.0f;  ///< width of a blurred edge, for soft shadows and glows
};

enum class Font { Bold, Regular };
enum class Align { Left, Center, Right };
enum class VAlign { Top, Middle, Baseline, Bottom };

struct TextStyle {
    Font font = Font::Bold;
    Color color{1.0f};
    Align align = Align::Center;
    VAlign valign = VAlign::Middle;  ///< Middle centres capital letters on the position
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f;  ///< fraction of the text size, 0 none, at most 0.15
    DepthTest depthTest = DepthTest::LessEqual;  ///< world text only; screen and UI text has none
};

/// Where a position and size are measured: world metres, drawable pixels as screen points
/// (bottom-left origin, y up) or the UI reference canvas (top-left origin, y down).
enum class Space { World, Screen, UI };

/// Axis-aligned rectangle: top-left corner and size (UI canvas units, y down).
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
};

struct Particle {
    glm::vec3 position{0.0f};
    float size = 0.1f;  ///< diameter in metres
    Color color{1.0f};
    float rotation = 0.0f;  ///< radians about the view axis (squares only)
};
enum class ParticleShape { Circle, Square };

/// A texture made by CreateTexture; id 0 is plain white.
struct TextureId {
    std::uint32_t value = 0;
};

/// What a sprite is drawn with. Copy it to change one sprite without touching others.
struct SpriteMaterial {
    TextureId texture;
    Color tint{1.0f};
    DepthTest depthTest = DepthTest::LessEqual;  ///< Always draws over nearer geometry
};

/// What BeginFrame fills the frame with before any draw.
struct Background {
    Color top{1.0f};
    Color bottom{1.0f};
    /// One colour everywhere.
    static Background Solid(Color c) { return {c, c}; }
    /// Vertical gradient from `top` at the top edge to `bottom` at the bottom edge.
    static Background Gradient(Color top, Color bottom) { return {top, bottom}; }
};

struct FrameStats {
    int drawCalls = 0;           ///< GL draw calls of the last submitted frame
    int instancedDrawCalls = 0;  ///< of those, instanced ones
    int dropletInstances = 0;
    int triangles = 0;            ///< non-instanced triangles submitted
    double submitMs = 0.0;        ///< CPU time of EndFrame: upload and GL submission
    std::size_t uploadBytes = 0;  ///< vertex, index and instance bytes sent to GL this frame
    std::size_t targetBytes = 0;  ///< GPU bytes of the offscreen targets (0 when headless)
    int samples = 0;              ///< multisampling the scene target has (0 when headless)
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  ///< width * height * 4 bytes, top row first
};

/// Writes an RGBA image as a PNG file; false when it could not.
bool SavePNG(const Image& image, const std::string& path);

struct RendererDesc {
    /// Most multisampling of the scene target, clamped to what GL offers; halved (down to
    /// none) while the targets would exceed `targetBudgetBytes`. Where a frame is that
    /// large, its pixels are small enough that edges hardly step.
    int msaaSamples = 4;
    /// The droplet field is drawn at the frame's size divided by this on each side and read
    /// back filtered (1: full size). At half size the surface moves by well under a pixel
    /// (bench_targets measures it) for a quarter of the field's memory and fill.
    int dropletFieldDivisor = 2;
    /// GPU memory the offscreen targets may take (0: no limit); 45 MB fits a 1080 x 2340
    /// phone screen without multisampling.
    std::size_t targetBudgetBytes = 45'000'000;
    /// The glyph atlas tools/make_glyphs bakes, without its .png / .json; empty: the one in
    /// the assets folder ("fonts/glyphs").
    std::string glyphAtlas;
};

// ---- Renderer -----------------------------------------------------------------------

class Renderer {
  public:
    /// Renderer drawing into the window's context; nullptr and `error` set on failure.
    [[nodiscard]] static std::unique_ptr<Renderer> Create(Window& window,
                                                          const RendererDesc& desc = {},
                                                          std::string* error = nullptr);
    /// Renderer that records and counts draws of a `size` pixel frame without any GL.
    [[nodiscard]] static std::unique_ptr<Renderer> CreateHeadless(glm::ivec2 size,
                                                                  const RendererDesc& desc = {},
                                                                  std::string* error = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Frame
    /// Starts recording a frame of the drawable's size filled with `background`.
    void BeginFrame(const Background& background);
    /// Submits everything recorded since BeginFrame and resolves it for reading.
    void EndFrame();
    /// Size of the frame being drawn, in pixels.
    glm::ivec2 FrameSize() const;
    /// Counters of the last EndFrame.
    const FrameStats& Stats() const;

    // Camera
    /// Camera for the world draws that follow.
    void SetCamera(const glm::mat4& view, const glm::mat4& projection);
    /// Keeps a copy of the scene's depth each frame from now on (see SceneDepthTexture).
    void EnableDepthTexture(bool on);
    /// GL name of the scene depth texture of the last frame; 0 while disabled.
    std::uint32_t SceneDepthTexture() const;

    // World
    /// Triangle mesh through `model` in one colour (`normals` one per position, or empty
    /// for flat shading; three indices per triangle); opaque colours write depth. The
    /// arrays are read at once, so meshes kept in any form draw without a copy. A mesh with
    /// an index past its vertices draws nothing.
    void DrawMesh(std::span<const glm::vec3> positions, std::span<const glm::vec3> normals,
                  std::span<const std::uint32_t> indices, const glm::mat4& model, Color color,
                  DepthTest depth, Lighting lighting = Lighting::Lit);
    /// Rounded rectangle in the plane z = center.z, turned `rotation` radians about z.
    void DrawRoundedRect(glm::vec3 center, glm::vec2 size, float cornerRadius,
                         const ShapeStyle& style, float rotation = 0.0f,
                         DepthTest depth = DepthTest::LessEqual);
    /// Disc in the plane z = center.z.
    void DrawCircle(glm::vec3 center, float radius, const ShapeStyle& style,
                    DepthTest depth = DepthTest::LessEqual);
    /// Unit quad (-0.5..0.5 in x and y) through `model`, textured by the material.
    void DrawSprite(const SpriteMaterial& material, const glm::mat4& model);
    /// Camera-facing particles, all in one draw call.
    void DrawParticles(std::span<const Particle> particles, ParticleShape shape);
    /// All droplets as one liquid body: one instanced draw into a field buffer, then a
    /// screen pass that thresholds the field into a surface with outline and highlight.
    void DrawDroplets(std::span<const glm::vec3> centers, float radius, Color color);
    /// The same with droplets that may be stretched along their motion, so a fast stream
    /// reads as one ribbon where its droplets fly a little apart.
    /// `holders` (at most kMostLiquidHolders) keep the liquid inside them below their rims.
    void DrawDroplets(std::span<const Droplet> droplets, float radius, Color color,
                      std::span<const LiquidHolder> holders = {});

    // Text (position and size in the units of `space`; size is the font's line height)
    /// Draws one or more lines of text ('\n' breaks lines).
    void DrawText(std::string_view text, glm::vec3 position, float size, const TextStyle& style,
                  Space space = Space::World);
    /// Width and height text would take at `size`, in the same units.
    glm::vec2 MeasureText(std::string_view text, float size, Font font = Font::Bold) const;

    // UI (canvas units of BeginUI, origin top left, y down; drawn without depth)
    /// Starts the UI layer: a reference canvas scaled to the frame, matching its width
    /// (match 0), its height (1) or between, on a frame no wider than `widestAspect` times
    /// its height counts (0: no limit; see MatchScale in platform/core/ScreenSpace.h).
    void BeginUI(float referenceWidth, float referenceHeight, float match = 0.0f,
                 float widestAspect = 0.0f);
    /// Starts the UI layer at `pixelsPerUnit` frame pixels per canvas unit.
    void BeginUI(float pixelsPerUnit);
    /// Canvas extent in reference units after scaling (one side may exceed the reference).
    glm::vec2 UICanvasSize() const;
    /// Canvas point under a screen point (drawable pixels, bottom-left origin), for hit
    /// tests.
    glm::vec2 ScreenToCanvas(glm::vec2 pixel) const;
    /// Rounded rectangle; `fillAmount` < 1 keeps only the left part, as a progress fill.
    void DrawUIRect(const Rect& rect, const ShapeStyle& style, float cornerRadius,
                    float fillAmount = 1.0f);
    /// Disc around `center`.
    void DrawUICircle(glm::vec2 center, float radius, const ShapeStyle& style);
    /// Text on the canvas.
    void DrawUIText(std::string_view text, glm::vec2 position, float size, const TextStyle& style);
    /// Vector icon centred on `center`, `size` canvas units across; None draws nothing.
    void DrawUIIcon(IconKind icon, glm::vec2 center, float size, Color color);
    /// Draws that follow, UI or not, show only inside `rect` (until UnclipUI or the next
    /// frame); an empty rect hides them.
    void ClipUI(const Rect& rect);
    /// Ends ClipUI.
    void UnclipUI();

    // Textures and read-back
    /// RGBA8 texture from `width` * `height` * 4 bytes, top row first.
    [[nodiscard]] TextureId CreateTexture(const std::uint8_t* rgba, int width, int height);
    /// Pixels of the last submitted frame, RGBA, top row first (empty when headless).
    Image ReadPixels() const;
    /// Window depth 0..1 of the last frame's depth texture, top row first; needs
    /// EnableDepthTexture (empty otherwise).
    std::vector<float> ReadDepth() const;
    /// Writes the last submitted frame as a PNG; false when it could not.
    bool SavePNG(const std::string& path) const;

    struct Impl;

  private:
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::render
