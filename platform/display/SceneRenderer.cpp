// The world part of a scene frame: clear, renderers in draw order, the liquid body.
#include "platform/display/SceneRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/display/ViewFrustum.h"

namespace engine::display {

using render::Color;
using render::DepthTest;
using render::LiquidHolder;

namespace {

using graphics::RendererKind;

// Shown when no camera is live (a scene between loads): the game's darkest panel tone.
constexpr Color kNoCameraClear{0.12f, 0.16f, 0.23f, 1.0f};

// A value read from a file past the known ones draws as the default.
DepthTest ToDepthTest(CompareFunction f) {
    const int v = static_cast<int>(f);
    return v >= 0 && v <= 8 ? f : DepthTest::LessEqual;
}

// A droplet's streak: its velocity times this, ahead of it and behind it each, at most
// kLongestStreak. A falling stream's droplets part by their speed times the spout's period
// (0.03-0.06 s); the streak closes most of that gap, and the field the rest.
constexpr float kStreakSeconds = 0.035f;
constexpr float kLongestStreak = 0.4f;
// Faster than this between two frames is a jump (a pooled droplet poured again), not flight.
constexpr float kFastest = 30.0f;

glm::vec3 Mirror(glm::vec3 p) {
    return {p.x, p.y, -p.z};
}

// A label's bounds are an estimate from an average glyph width: widen them by a line so a
// long word at the edge of the view is not dropped.
graphics::Bounds CullBounds(const graphics::Renderer& r) {
    graphics::Bounds b = r.bounds();
    if (r.kind() == RendererKind::Text) {
        const float line = static_cast<const graphics::TextLabel&>(r).WorldFontSize();
        b.extents += glm::vec3(line, 0.5f * line, 0.0f);
    }
    return b;
}

}  // namespace

bool IsLiquid(const graphics::Renderer& renderer) {
    return renderer.material && renderer.material->role == graphics::MaterialRole::Liquid;
}

std::optional<LiquidHolder> HolderOf(const graphics::Renderer& renderer) {
    if (!renderer.material || renderer.material->role != graphics::MaterialRole::Holder ||
        renderer.kind() != RendererKind::Shape)
        return std::nullopt;
    const auto& s = static_cast<const graphics::ShapeRenderer&>(renderer);
    // A tipped glass (one falling after the break) holds nothing.
    if (s.shape != graphics::ShapeKind::RoundedRect || std::abs(s.WorldRotationZ()) > 1e-3f)
        return std::nullopt;
    return LiquidHolder{Mirror(s.WorldCenter()), 0.5f * s.WorldSize(), s.WorldOutlineWidth()};
}

void SceneRenderer::DrawFrame(Engine& engine, render::Renderer& r) {
    const auto start = std::chrono::steady_clock::now();
    stats_ = SceneStats{};
    const graphics::Camera* camera = graphics::Camera::main(engine);
    bool depthTexture = false;
    for (const graphics::Camera* c : graphics::Camera::allCameras(engine))
        depthTexture |= c->depthTextureMode == graphics::DepthTextureMode::Depth;
    r.EnableDepthTexture(depthTexture);
    if (camera) {
        r.BeginFrame(render::Background::Gradient(camera->ClearTop(), camera->ClearBottom()));
        DrawWorld(r, *camera);
    } else {
        r.BeginFrame(render::Background::Solid(kNoCameraClear));
    }
    DrawCanvases(r);
    r.EndFrame();
    stats_.recordMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void SceneRenderer::DrawWorld(render::Renderer& r, const graphics::Camera& camera) {
    const glm::vec2 frame(r.FrameSize());
    const glm::mat4 view = camera.ViewMatrix();
    const glm::mat4 projection = camera.ProjectionMatrix(frame);
    r.SetCamera(view * graphics::MirrorZ(), projection);
    const detail::ViewFrustum frustum(projection * view);

    graphics::CollectDrawOrder(camera, order_);
    visible_.clear();
    droplets_.clear();
    holders_.clear();
    bool liquidPlaced = false;
    ++frame_;
    for (graphics::Renderer* renderer : order_) {
        const graphics::Bounds b = CullBounds(*renderer);
        if (!frustum.Touches(b.center, b.extents)) {
            ++stats_.renderersCulled;
            continue;
        }
        if (!IsLiquid(*renderer)) {
            visible_.push_back(renderer);
            if (auto holder = HolderOf(*renderer)) holders_.push_back(*holder);
            continue;
        }
        if (!liquidPlaced) {
            // The liquid body's place in the order: a null entry stands for it.
            visible_.push_back(nullptr);
            liquidPlaced = true;
            dropletColor_ = renderer->DrawColor();
            dropletRadius_ = 0.5f * std::max(b.extents.x, b.extents.y);
            if (renderer->kind() == RendererKind::Shape) {
                const auto& shape = static_cast<const graphics::ShapeRenderer&>(*renderer);
                dropletRadius_ = shape.shape == graphics::ShapeKind::Circle
                                     ? shape.WorldRadius()
                                     : 0.5f * std::min(shape.WorldSize().x, shape.WorldSize().y);
            }
        }
        const glm::vec3 at = renderer->transform().Position();
        droplets_.push_back({Mirror(at), StreakOf(*renderer, at)});
    }
    stats_.droplets = static_cast<int>(droplets_.size());

    for (const graphics::Renderer* renderer : visible_) {
        if (renderer) {
            DrawRenderer(r, *renderer);
            ++stats_.renderersDrawn;
        } else {
            DrawLiquid(r);
        }
    }
}

glm::vec2 SceneRenderer::StreakOf(graphics::Renderer& droplet, glm::vec3 position) {
    graphics::Renderer::DrawnMotion& m = droplet.drawnMotion;
    const float dt = Time::delta();
    if (m.frame + 1 != frame_) {
        m.velocity = glm::vec3(0.0f);  // new to the view
    } else if (dt > 0.0f) {
        m.velocity = (position - m.position) / dt;
        if (glm::length(m.velocity) > kFastest) m.velocity = glm::vec3(0.0f);
    }  // a paused frame keeps the motion it had
    m.position = position;
    m.frame = frame_;
    const glm::vec2 streak = glm::vec2(m.velocity) * kStreakSeconds;
    const float length = glm::length(streak);
    return length > kLongestStreak ? streak * (kLongestStreak / length) : streak;
}

void SceneRenderer::DrawLiquid(render::Renderer& r) {
    r.DrawDroplets(droplets_, dropletRadius_, dropletColor_, holders_);
}

void SceneRenderer::DrawRenderer(render::Renderer& r, const graphics::Renderer& renderer) {
    const DepthTest depth = ToDepthTest(renderer.DepthTest());
    const Color color = renderer.DrawColor();
    switch (renderer.kind()) {
        case RendererKind::Mesh: {
            const auto& mr = static_cast<const graphics::MeshRenderer&>(renderer);
            if (!mr.mesh) return;
            r.DrawMesh(mr.mesh->positions, mr.mesh->normals, mr.mesh->indices,
                       graphics::MirrorZ() * mr.transform().LocalToWorld(), color, depth);
            return;
        }
        case RendererKind::SkinnedMesh: {
            const auto& sr = static_cast<const graphics::SkinnedMeshRenderer&>(renderer);
            if (!sr.sharedMesh) return;
            r.DrawMesh(sr.DeformedPositions(), sr.DeformedNormals(), sr.sharedMesh->indices,
                       graphics::MirrorZ() * sr.transform().LocalToWorld(), color, depth);
            return;
        }
        case RendererKind::Shape: {
            const auto& s = static_cast<const graphics::ShapeRenderer&>(renderer);
            const glm::vec3 center = Mirror(s.WorldCenter());
            const render::ShapeStyle style{color, s.outlineColor, s.WorldOutlineWidth(),
                                           s.softness};
            switch (s.shape) {
                case graphics::ShapeKind::Circle:
                    r.DrawCircle(center, s.WorldRadius(), style, depth);
                    return;
                case graphics::ShapeKind::RoundedRect:
                case graphics::ShapeKind::Capsule:
                    r.DrawRoundedRect(center, s.WorldSize(), s.WorldCornerRadius(), style,
                                      s.WorldRotationZ(), depth);
                    return;
                case graphics::ShapeKind::Polygon:
                    DrawPrism(r, s, color, depth);
                    return;
            }
            return;
        }
        case RendererKind::Text: {
            const auto& t = static_cast<const graphics::TextLabel&>(renderer);
            render::TextStyle style;
            style.font = t.bold ? render::Font::Bold : render::Font::Regular;
            style.color = color;
            style.align = t.alignment == graphics::TextAlign::Left    ? render::Align::Left
                          : t.alignment == graphics::TextAlign::Right ? render::Align::Right
                                                                      : render::Align::Center;
            style.valign = render::VAlign::Middle;
            style.outlineColor = t.outlineColor;
            style.outlineWidth = t.outlineWidth;
            style.depthTest = depth;
            r.DrawText(t.text, Mirror(t.WorldPosition()), t.WorldFontSize(), style);
            return;
        }
        case RendererKind::Particles: {
            const auto& ps = static_cast<const graphics::ParticleSystem&>(renderer);
            visuals_.clear();
            ps.CollectVisuals(visuals_);
            particles_.clear();
            for (const graphics::ParticleVisual& v : visuals_)
                particles_.push_back({Mirror(v.position), v.size, v.color, v.rotation});
            r.DrawParticles(particles_, ps.squares ? render::ParticleShape::Square
                                                   : render::ParticleShape::Circle);
            return;
        }
    }
}

void SceneRenderer::DrawPrism(render::Renderer& r, const graphics::ShapeRenderer& s, Color color,
                              DepthTest depth) {
    // The outline in world x and y, its front face at the shape's z; a flat one keeps its
    // plain colour, an extruded one is lit like any mesh.
    s.WorldPoints(points_);
    const float extrude = s.depth * std::abs(s.transform().LossyScale().z);
    graphics::BuildPolygonPrism(points_, extrude, prism_, prismScratch_);
    const glm::mat4 model =
        glm::translate(graphics::MirrorZ(), {0.0f, 0.0f, s.WorldCenter().z + 0.5f * extrude});
    r.DrawMesh(prism_.positions, prism_.normals, prism_.indices, model, color, depth,
               extrude > 0.0f ? render::Lighting::Lit : render::Lighting::Unlit);
}

}  // namespace engine::display
