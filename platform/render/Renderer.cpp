// Frame control, cameras, world draws and read-back. Every draw only appends to the draw
// list; GL work happens in EndFrame.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/assets/Instantiate.h"
#include "platform/render/RendererImpl.h"
#include "platform/render/Window.h"

namespace engine::render {

using detail::Command;
using detail::Pipeline;

namespace {

/// Padding around world shapes so their smoothed edge fits, relative to their size.
float WorldMargin(glm::vec2 extent, float softness) {
    // Scales with the longer half side, then adds the full softness: a half size of (2, 1) with
    // softness 0.1 pads by 0.06 + 0.1 = 0.16.
    return 0.03f * std::max(extent.x, extent.y) + softness;
}

bool ShapeWritesDepth(const ShapeStyle& s, DepthTest depth) {
    // Blended pixels must not write depth, or they would hide what is drawn behind them later. The
    // outline colour matters only when the outline has a width.
    return depth != DepthTest::Disabled && Opaque(s.fill) && s.softness <= 0.0f &&
           (s.outlineWidth <= 0.0f || Opaque(s.outline));
}

/// The atlas in the assets folder unless the desc names one; the source tree's where no
/// folder has been chosen (tests and tools that draw without a game).
std::string GlyphAtlasPath(const RendererDesc& desc) {
    if (!desc.glyphAtlas.empty()) return desc.glyphAtlas;
    const std::filesystem::path& root = assets::AssetsRoot();
    return ((root.empty() ? std::filesystem::path(DROPLETS_SOURCE_ASSETS) : root) / "fonts" /
            "glyphs")
        .string();
}

}  // namespace

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here, where Impl is a complete type, because unique_ptr needs its destructor to delete
// it.
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::Create(Window& window, const RendererDesc& desc,
                                           std::string* error) {
    auto impl = std::make_unique<Impl>();
    // The fonts load first because the backend's Init takes them.
    if (!impl->fonts.Load(GlyphAtlasPath(desc), error)) return nullptr;
    // Kept as a plain pointer and read again by BeginFrame, so the window must outlive the
    // renderer's use.
    impl->window = &window;
    impl->gl = std::make_unique<detail::GlBackend>();
    if (!impl->gl->Init(desc, impl->fonts, error)) return nullptr;
    impl->frameSize = glm::max(window.DrawableSize(), glm::ivec2(1));
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

// Leaves window and gl null: draws are still recorded, EndFrame counts them instead of submitting,
// and the frame size stays as given here.
std::unique_ptr<Renderer> Renderer::CreateHeadless(glm::ivec2 size, const RendererDesc& desc,
                                                   std::string* error) {
    auto impl = std::make_unique<Impl>();
    if (!impl->fonts.Load(GlyphAtlasPath(desc), error)) return nullptr;
    impl->frameSize = glm::max(size, glm::ivec2(1));
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

std::uint16_t Renderer::Impl::AddCamera(const glm::mat4& view, const glm::mat4& projection) {
    list.cameras.push_back({view, projection});
    return static_cast<std::uint16_t>(list.cameras.size() - 1);
}

// ---- Frame ----------------------------------------------------------------------------

void Renderer::BeginFrame(const Background& background) {
    Impl& m = *impl_;
    // At least one pixel each way, so a window with no drawable area cannot make the aspect ratio
    // below divide by zero.
    if (m.window) m.frameSize = glm::max(m.window->DrawableSize(), glm::ivec2(1));
    m.list.Clear();
    m.list.background = background;
    const glm::vec2 size(m.frameSize);
    // Screen space has its origin at the bottom left with y up. The UI camera swaps bottom and
    // top, so its origin is the top left and y runs down.
    m.screenCamera = m.AddCamera(glm::mat4(1.0f), glm::ortho(0.0f, size.x, 0.0f, size.y));
    m.uiCamera = m.AddCamera(glm::mat4(1.0f), glm::ortho(0.0f, size.x, size.y, 0.0f));
    m.uiScale = 1.0f;
    // The default world camera sits at z = 10 looking towards -z. It is put back at the start of a
    // frame, so SetCamera has to be called after BeginFrame.
    m.worldCamera = m.AddCamera(glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, -10.0f}),
                                Perspective(60.0f, size.x / size.y, 0.1f, 100.0f));
}

void Renderer::EndFrame() {
    Impl& m = *impl_;
    const auto start = std::chrono::steady_clock::now();
    m.stats = FrameStats{};
    if (m.gl) {
        m.gl->Submit(m.list, m.frameSize, m.depthTexture, m.stats);
    } else {
        // Without a backend the statistics come from the recorded commands, so headless runs can
        // still check what was drawn.
        m.stats.drawCalls = m.list.DrawCallCount();
        for (const Command& cmd : m.list.commands) {
            if (cmd.pipeline == Pipeline::Droplets) {
                ++m.stats.instancedDrawCalls;
                m.stats.dropletInstances += static_cast<int>(cmd.count);
            } else {
                // For triangle commands count is in indices, so 12 indices are 4 triangles; for
                // droplets it is the number of instances.
                m.stats.triangles += static_cast<int>(cmd.count / 3);
            }
        }
    }
    m.stats.submitMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

glm::ivec2 Renderer::FrameSize() const {
    return impl_->frameSize;
}
const FrameStats& Renderer::Stats() const {
    return impl_->stats;
}

// ---- Camera ---------------------------------------------------------------------------

void Renderer::SetCamera(const glm::mat4& view, const glm::mat4& projection) {
    // Appends a camera rather than changing the current one: commands already recorded keep their
    // index and view, and only later draws use the new one.
    impl_->worldCamera = impl_->AddCamera(view, projection);
}

void Renderer::EnableDepthTexture(bool on) {
    // The flag is passed on in EndFrame, so the value at that moment holds for the whole frame,
    // including draws recorded before the change.
    impl_->depthTexture = on;
}

std::uint32_t Renderer::SceneDepthTexture() const {
    return impl_->gl && impl_->depthTexture ? impl_->gl->DepthTexture() : 0;
}

// ---- World ----------------------------------------------------------------------------

Command& Renderer::Impl::LitBatch(DepthTest depth, bool opaque) {
    // Depth is written only for opaque colours, and only when the depth test is on.
    return list.Batch(Pipeline::Lit, depth, opaque && depth != DepthTest::Disabled, worldCamera);
}

void Renderer::DrawMesh(std::span<const glm::vec3> positions, std::span<const glm::vec3> normals,
                        std::span<const std::uint32_t> indices, const glm::mat4& model, Color color,
                        DepthTest depth, Lighting lighting) {
    Impl& m = *impl_;
    const std::uint32_t vertexCount = static_cast<std::uint32_t>(positions.size());
    // An index past the vertices would read another mesh's data on the GPU: refuse it.
    if (indices.size() % 3 != 0 || std::any_of(indices.begin(), indices.end(),
                                               [&](std::uint32_t i) { return i >= vertexCount; }))
        return;
    // Normals count only when there is one per vertex. Otherwise zero normals are stored, and the
    // lit fragment shader takes the face normal from screen derivatives, which gives flat shading.
    const bool smooth = normals.size() == positions.size();
    // A shade of 0 makes the fragment shader return the plain colour, so unlit and lit meshes can
    // share one pipeline.
    const float shade = lighting == Lighting::Lit ? 1.0f : 0.0f;
    // The inverse transpose keeps normals perpendicular to the surface under uneven scaling. The
    // result need not have unit length, since the fragment shader normalizes it.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    Command& cmd = m.LitBatch(depth, Opaque(color));
    // Taken before the vertices are appended, to shift the mesh's own indices: with 100 vertices
    // already in the list, index 2 becomes 102.
    const std::uint32_t base = static_cast<std::uint32_t>(m.list.lit.size());
    for (std::uint32_t i = 0; i < vertexCount; ++i) {
        const glm::vec3 n = smooth ? normalMatrix * normals[i] : glm::vec3(0.0f);
        // Positions go into world space here, so meshes with different model matrices need no
        // uniform of their own and can share a command.
        m.list.lit.push_back({glm::vec3(model * glm::vec4(positions[i], 1.0f)), n, color, shade});
    }
    for (std::uint32_t i : indices) m.list.litIndices.push_back(base + i);
    cmd.count += static_cast<std::uint32_t>(indices.size());
}

void Renderer::Impl::AddShape(std::uint16_t camera, DepthTest depth, glm::vec3 center,
                              glm::vec3 axisX, glm::vec3 axisY, glm::vec2 extent, glm::vec4 shape,
                              float kind, float arcHalfAngle, const ShapeStyle& style,
                              float margin) {
    // Only the quad grows; `shape` keeps the true size, so the margin gives the edge room without
    // enlarging the shape.
    const glm::vec2 e = extent + glm::vec2(margin);
    const glm::vec4 params{kind, style.outlineWidth, style.softness, arcHalfAngle};
    Command& cmd = list.Batch(Pipeline::Shape, depth, ShapeWritesDepth(style, depth), camera);
    auto corner = [&](float sx, float sy) {
        const glm::vec2 local{sx * e.x, sy * e.y};
        // The shader measures distance in `local`, so the axes must have unit length for sizes,
        // outline and softness to be in the same units.
        return detail::ShapeVertex{center + axisX * local.x + axisY * local.y,
                                   local,
                                   shape,
                                   params,
                                   style.fill,
                                   style.outline};
    };
    const detail::ShapeVertex quad[4] = {corner(-1, -1), corner(1, -1), corner(1, 1),
                                         corner(-1, 1)};
    list.AddShapeQuad(cmd, quad);
}

void Renderer::DrawRoundedRect(glm::vec3 center, glm::vec2 size, float cornerRadius,
                               const ShapeStyle& style, float rotation, DepthTest depth) {
    const glm::vec2 half = glm::abs(size) * 0.5f;
    // The radius stops at the shorter half side: size (4, 2) with radius 5 gives 1, a pill. The
    // abs above keeps the upper bound from going below zero, as std::clamp requires.
    const float r = std::clamp(cornerRadius, 0.0f, std::min(half.x, half.y));
    const glm::vec3 ax{std::cos(rotation), std::sin(rotation), 0.0f};
    const glm::vec3 ay{-ax.y, ax.x, 0.0f};
    // The 1e9 is the shader's fill limit in x, set so far out that nothing is cut off.
    impl_->AddShape(impl_->worldCamera, depth, center, ax, ay, half, {half, r, 1e9f}, 0.0f, 0.0f,
                    style, WorldMargin(half, style.softness));
}

void Renderer::DrawCircle(glm::vec3 center, float radius, const ShapeStyle& style,
                          DepthTest depth) {
    const glm::vec2 half(std::abs(radius));
    // A box whose corner radius equals its half size is a circle: the shader's distance reduces to
    // length(p) - radius. It lies in the world's XY plane and does not turn to the camera.
    impl_->AddShape(impl_->worldCamera, depth, center, {1, 0, 0}, {0, 1, 0}, half,
                    {half, half.x, 1e9f}, 0.0f, 0.0f, style, WorldMargin(half, style.softness));
}

void Renderer::DrawSprite(const SpriteMaterial& material, const glm::mat4& model) {
    Impl& m = *impl_;
    // Sprites are tested against depth as the material asks but never write it, so their
    // transparent parts cannot hide later draws.
    Command& cmd = m.list.Batch(Pipeline::Sprite, material.depthTest, false, m.worldCamera,
                                material.texture.value);
    auto corner = [&](float x, float y, float u, float v) {
        // The unit square around the origin is placed by `model`. The outline colour and edge
        // value fill fields shared with text; the sprite shader does not use them.
        return detail::TexVertex{glm::vec3(model * glm::vec4(x, y, 0.0f, 1.0f)),
                                 {u, v},
                                 material.tint,
                                 glm::vec4(0.0f),
                                 0.5f};
    };
    // v is 1 along the bottom edge and 0 along the top, so the image's first row appears at the
    // top.
    const detail::TexVertex quad[4] = {corner(-0.5f, -0.5f, 0, 1), corner(0.5f, -0.5f, 1, 1),
                                       corner(0.5f, 0.5f, 1, 0), corner(-0.5f, 0.5f, 0, 0)};
    m.list.AddTexQuad(cmd, quad);
}

void Renderer::DrawParticles(std::span<const Particle> particles, ParticleShape shape) {
    Impl& m = *impl_;
    // This reference into the camera list stays valid because no camera is added during the loop.
    const glm::mat4& view = m.list.cameras[m.worldCamera].view;
    // Camera right and up in world space: the first two rows of the view rotation.
    const glm::vec3 right{view[0][0], view[1][0], view[2][0]};
    const glm::vec3 up{view[0][1], view[1][1], view[2][1]};
    for (const Particle& p : particles) {
        const float half = 0.5f * std::abs(p.size);
        const float c = std::cos(p.rotation), s = std::sin(p.rotation);
        // Turns the axes within the camera's plane, so the quad keeps facing the viewer: at a
        // quarter turn ax is up and ay is -right.
        const glm::vec3 ax = right * c + up * s;
        const glm::vec3 ay = up * c - right * s;
        m.AddShape(m.worldCamera, DepthTest::LessEqual, p.position, ax, ay, glm::vec2(half),
                   {half, half, shape == ParticleShape::Circle ? half : 0.0f, 1e9f}, 0.0f, 0.0f,
                   ShapeStyle{p.color, glm::vec4(0.0f), 0.0f, 0.0f}, 0.06f * half);
    }
}

namespace {
// The command that draws the droplets from `first` to the end of the list as one body.
void AddDropletCommand(Renderer::Impl& m, std::size_t first, float radius, Color color) {
    // Pushed directly instead of through Batch, so each call stays a separate body with its own
    // radius and colour.
    Command cmd;
    cmd.pipeline = Pipeline::Droplets;
    cmd.camera = m.worldCamera;
    cmd.first = static_cast<std::uint32_t>(first);
    // Counted from the list's end, so the droplets must be appended first: first = 50 with 80 in
    // the list gives 30.
    cmd.count = static_cast<std::uint32_t>(m.list.droplets.size() - first);
    cmd.radius = radius;
    cmd.color = color;
    m.list.commands.push_back(cmd);
}
}  // namespace

void Renderer::DrawDroplets(std::span<const glm::vec3> centers, float radius, Color color) {
    Impl& m = *impl_;
    if (centers.empty() || radius <= 0.0f) return;
    const std::size_t first = m.list.droplets.size();
    // A zero streak leaves the droplet round.
    for (const glm::vec3& c : centers) m.list.droplets.push_back({c, glm::vec2(0.0f)});
    AddDropletCommand(m, first, radius, color);
}

void Renderer::DrawDroplets(std::span<const Droplet> droplets, float radius, Color color,
                            std::span<const LiquidHolder> holders) {
    Impl& m = *impl_;
    if (droplets.empty() || radius <= 0.0f) return;
    const std::size_t first = m.list.droplets.size();
    m.list.droplets.insert(m.list.droplets.end(), droplets.begin(), droplets.end());
    AddDropletCommand(m, first, radius, color);
    // The command just pushed is the last one; the holder range is added to it before anything
    // else can be recorded.
    Command& cmd = m.list.commands.back();
    cmd.firstHolder = static_cast<std::uint32_t>(m.list.holders.size());
    // The shaders' holder arrays have a fixed size, so holders beyond the limit are dropped. The
    // same count bounds the copy below, keeping range and list in step.
    cmd.holderCount = static_cast<std::uint32_t>(
        std::min<std::size_t>(holders.size(), static_cast<std::size_t>(kMostLiquidHolders)));
    m.list.holders.insert(m.list.holders.end(), holders.begin(), holders.begin() + cmd.holderCount);
}

// ---- Textures and read-back -------------------------------------------------------------

TextureId Renderer::CreateTexture(const std::uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return {};
    // Headless ids count up from 1 and stay distinct, so sprites batch by texture without any
    // pixels being stored.
    if (!impl_->gl) return {impl_->nextHeadlessTexture++};
    return {impl_->gl->CreateTexture(rgba, width, height)};
}

Image Renderer::ReadPixels() const {
    // Headless gives an empty image, which SavePNG turns down by returning false.
    return impl_->gl ? impl_->gl->Read() : Image{};
}

std::vector<float> Renderer::ReadDepth() const {
    // Empty when headless or when the depth texture is off, so callers must check the size before
    // indexing.
    return impl_->gl && impl_->depthTexture ? impl_->gl->ReadDepth() : std::vector<float>{};
}

}  // namespace engine::render
