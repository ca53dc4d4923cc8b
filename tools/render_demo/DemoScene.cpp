#include "tools/render_demo/DemoScene.h"

#include "platform/graphics/MeshBuilders.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace demo {

using namespace engine::render;

namespace {

constexpr float kDropRadius = 0.17f;
constexpr glm::vec2 kSpout{-2.1f, 5.0f};
constexpr glm::vec2 kGate{-0.7f, 2.2f};
constexpr glm::vec2 kGateSize{3.0f, 1.1f};
constexpr glm::vec2 kGlass{1.1f, 0.0f};  // y follows the bar
constexpr glm::vec2 kGlassSize{2.5f, 2.3f};
constexpr float kPlankY = -2.55f;
constexpr float kPlankLength = 7.6f;

const Color kLiquid = Hex(0x1D8CF8);
const Color kShadow = Hex(0x2A3A55, 0.16f);

// Deterministic jitter so every run draws the same frame.
float Hash(int i) {
    const float s = std::sin(static_cast<float>(i) * 12.9898f) * 43758.5453f;
    return s - std::floor(s);
}

}  // namespace

DemoScene::DemoScene() {
    plankRest_ = engine::graphics::MakePlank({kPlankLength, 0.42f, 0.9f, 0.18f, 48});
    plank_ = plankRest_;
}

void DemoScene::BuildDroplets(float t, glm::vec2 glassCenter) {
    droplets_.clear();
    // From the spout to the gate: a jet leaving sideways and falling in a parabola.
    const float fall = kSpout.y - (kGate.y + 0.3f);
    for (int i = 0; i < 46; ++i) {
        const float u = std::fmod(i / 46.0f + t * 0.9f, 1.0f);
        const float y = kSpout.y - 0.25f - u * fall;
        const float x = kSpout.x + 0.35f + 1.25f * std::sqrt(u) + 0.05f * (Hash(i) - 0.5f);
        droplets_.push_back({x, y, 0.0f});
    }
    // Out of the gate: three times as many, fanning out and curving into the glass.
    const glm::vec2 from{kGate.x + 0.1f, kGate.y - 0.4f};
    const glm::vec2 to{glassCenter.x - 0.1f, glassCenter.y + 0.1f};
    for (int i = 0; i < 150; ++i) {
        const float u = std::fmod(i / 150.0f + t * 0.5f, 1.0f);
        const float lane = static_cast<float>(i % 3) - 1.0f;
        const float spread = 0.26f + 0.5f * u * (1.0f - u);
        const float x = glm::mix(from.x, to.x, u * u * 0.6f + u * 0.4f) + lane * spread +
                        0.12f * (Hash(i + 100) - 0.5f);
        const float y = glm::mix(from.y, to.y, u) + 0.1f * (Hash(i + 300) - 0.5f);
        droplets_.push_back({x, y, 0.0f});
    }
    // Collected in the glass: a loose pile at the bottom.
    const float left = glassCenter.x - 0.5f * kGlassSize.x + 0.32f;
    const float bottom = glassCenter.y - 0.5f * kGlassSize.y + 0.3f;
    for (int i = 0; i < 104; ++i) {
        const int row = i / 13, col = i % 13;
        const float x = left + col * 0.155f + (row % 2) * 0.07f + 0.04f * (Hash(i + 500) - 0.5f);
        const float y = bottom + row * 0.135f + 0.04f * (Hash(i + 700) - 0.5f);
        droplets_.push_back({x, y, 0.0f});
    }
}

void DemoScene::Draw(Renderer& r, float t) {
    r.BeginFrame(Background::Gradient(Hex(0x9ADBFF), Hex(0xEAF8FF)));
    const glm::vec2 size(r.FrameSize());
    r.SetCamera(glm::lookAt(glm::vec3(0, -0.2f, 24), glm::vec3(0, -0.2f, 0), glm::vec3(0, 1, 0)),
                Perspective(40.0f, size.x / size.y, 0.5f, 100.0f));
    DrawWorld(r, t);
    DrawUI(r);
    r.EndFrame();
}

void DemoScene::DrawWorld(Renderer& r, float t) {
    // Backdrop: a few big soft bubbles far behind the course.
    const glm::vec3 bubbles[] = {
        {-3.2f, 3.0f, -6}, {3.6f, 6.0f, -6}, {2.8f, -0.5f, -6}, {-2.6f, -3.5f, -6}};
    const float bubbleSizes[] = {1.6f, 2.2f, 1.2f, 1.8f};
    for (int i = 0; i < 4; ++i)
        r.DrawCircle(bubbles[i], bubbleSizes[i], {Hex(0xFFFFFF, 0.22f), Color(0), 0, 0.4f});

    // The bar sags under the glass, and the glass stands on it.
    const float sag = 0.32f + 0.04f * std::sin(t * 3.0f);
    const float under = 2.0f * kGlass.x / kPlankLength;
    const float plankTop = kPlankY + 0.21f - sag * (1.0f - under * under);
    const glm::vec3 glass{kGlass.x, plankTop + 0.5f * kGlassSize.y, 0.0f};

    // Soft shadows first, offset down and right, so everything seems to float a little.
    const glm::vec3 shadowOffset{0.12f, -0.18f, -0.2f};
    ShapeStyle shadow{kShadow, Color(0.0f), 0.0f, 0.35f};
    r.DrawRoundedRect(glass + shadowOffset, kGlassSize, 0.45f, shadow);
    r.DrawRoundedRect(glm::vec3(0, kPlankY, 0) + shadowOffset, {kPlankLength, 0.5f}, 0.25f, shadow);
    r.DrawRoundedRect(glm::vec3(kGate, 0) + shadowOffset, kGateSize, 0.4f, shadow);

    // Spout: a neutral pipe coming in from the left edge.
    const ShapeStyle pipe{Hex(0x8A97B5), Hex(0x6D7A98), 0.06f, 0.0f};
    r.DrawRoundedRect({-3.6f, kSpout.y + 0.15f, 0.0f}, {3.4f, 0.62f}, 0.31f, pipe);
    r.DrawRoundedRect({kSpout.x + 0.2f, kSpout.y - 0.05f, 0.0f}, {0.8f, 0.95f}, 0.22f, pipe);
    r.DrawRoundedRect({-3.4f, kSpout.y + 0.3f, 0.0f}, {2.6f, 0.1f}, 0.05f, {Hex(0xFFFFFF, 0.35f)});

    // Side supports and the bending plank.
    const ShapeStyle post{Hex(0x9AA6C2), Hex(0x7C89A8), 0.05f, 0.0f};
    for (float x : {-3.45f, 3.45f})
        r.DrawRoundedRect({x, kPlankY - 1.6f, -0.3f}, {0.5f, 3.0f}, 0.2f, post);
    for (size_t i = 0; i < plank_.positions.size(); ++i) {
        const glm::vec3 p = plankRest_.positions[i];
        const float u = 2.0f * p.x / kPlankLength;
        plank_.positions[i] = {p.x, p.y - sag * (1.0f - u * u), p.z};
    }
    r.DrawMesh(plank_.positions, plank_.normals, plank_.indices,
               glm::translate(glm::mat4(1.0f), {0, kPlankY, 0}), Hex(0xF2A35E),
               DepthTest::LessEqual);

    // Glass: back wall, then the liquid inside it, then the
    // front rim and highlight.
    r.DrawRoundedRect(glass, kGlassSize, 0.42f, {Hex(0xFFFFFF, 0.28f)});

    BuildDroplets(t, glass);
    r.DrawDroplets(droplets_, kDropRadius, kLiquid);

    r.DrawRoundedRect(glass, kGlassSize, 0.42f,
                      {Hex(0xFFFFFF, 0.10f), Hex(0xFFFFFF, 0.95f), 0.09f, 0.0f});
    r.DrawRoundedRect(glass + glm::vec3(-0.82f, 0.15f, 0.01f), {0.16f, 1.5f}, 0.08f,
                      {Hex(0xFFFFFF, 0.55f)});
    r.DrawRoundedRect(glass + glm::vec3(0, 0.5f * kGlassSize.y, 0.01f),
                      {kGlassSize.x + 0.25f, 0.2f}, 0.1f, {Hex(0xFFFFFF, 0.95f)});

    // Multiplier gate: translucent green over the stream, its factor in bold white.
    const glm::vec3 gate{kGate, 0.02f};
    r.DrawRoundedRect(gate, kGateSize, 0.4f,
                      {Hex(0x33D17A, 0.55f), Hex(0x1FA85B, 0.95f), 0.1f, 0.0f});
    r.DrawRoundedRect(gate + glm::vec3(0, 0.32f, 0.01f), {kGateSize.x - 0.5f, 0.12f}, 0.06f,
                      {Hex(0xFFFFFF, 0.35f)});
    TextStyle gateText;
    gateText.color = Hex(0xFFFFFF);
    gateText.outlineColor = Hex(0x1B5E3A);
    gateText.outlineWidth = 0.09f;
    r.DrawText("3x", gate + glm::vec3(0, 0, 0.02f), 1.15f, gateText);

    // Counter label above the glass.
    TextStyle counter;
    counter.color = Hex(0xFFFFFF);
    counter.outlineColor = Hex(0x24324F);
    counter.outlineWidth = 0.1f;
    r.DrawText("12/50", glass + glm::vec3(0, 0.5f * kGlassSize.y + 0.65f, 0.05f), 0.9f, counter);

    // A few splash particles where the stream leaves the gate.
    Particle splash[8];
    for (int i = 0; i < 8; ++i) {
        const float a = 3.6f + 0.5f * i;
        splash[i].position = {kGate.x + 0.9f * std::cos(a) * 1.4f,
                              kGate.y - 0.55f + 0.3f * std::sin(a * 1.7f), 0.05f};
        splash[i].size = 0.09f + 0.05f * Hash(i + 900);
        splash[i].color = Hex(0x7CC4FF, 0.85f);
    }
    r.DrawParticles(splash, ParticleShape::Circle);
}

void DemoScene::DrawUI(Renderer& r) {
    r.BeginUI(1080.0f, 1920.0f);
    const glm::vec2 canvas = r.UICanvasSize();
    const float cx = 0.5f * canvas.x;

    // Top bar below the notch: level title and the settings gear.
    TextStyle title;
    title.color = Hex(0xFFFFFF);
    title.outlineColor = Hex(0x2B6CB0);
    title.outlineWidth = 0.12f;
    r.DrawUIText("LEVEL 3", {cx, 250.0f}, 90.0f, title);
    r.DrawUICircle({canvas.x - 120.0f, 250.0f}, 62.0f, {Hex(0x2A3A55, 0.18f), Color(0), 0, 14});
    r.DrawUICircle({canvas.x - 120.0f, 244.0f}, 60.0f, {Hex(0xFFFFFF)});
    r.DrawUIIcon(engine::IconKind::Gear, {canvas.x - 120.0f, 244.0f}, 70.0f, Hex(0x4A5878));

    // Start card near the bottom, above the home bar.
    const Rect card{{90.0f, canvas.y - 520.0f}, {canvas.x - 180.0f, 350.0f}};
    r.DrawUIRect({card.min + glm::vec2(0, 14), card.size}, {Hex(0x2A3A55, 0.22f), Color(0), 0, 36},
                 64.0f);
    r.DrawUIRect(card, {Hex(0xFFFFFF)}, 64.0f);

    const Rect button{{card.min.x + 60.0f, card.min.y + 45.0f}, {card.size.x - 120.0f, 150.0f}};
    r.DrawUIRect({button.min + glm::vec2(0, 12), button.size}, {Hex(0xD96A0B)}, 75.0f);
    r.DrawUIRect(button, {Hex(0xFF9A2E)}, 75.0f);
    r.DrawUIRect({button.min + glm::vec2(40, 16), {button.size.x - 80, 44}}, {Hex(0xFFFFFF, 0.25f)},
                 22.0f);
    TextStyle play;
    play.color = Hex(0xFFFFFF);
    play.outlineColor = Hex(0xB5530A);
    play.outlineWidth = 0.08f;
    r.DrawUIText("TAP TO PLAY", button.min + 0.5f * button.size, 80.0f, play);

    // Sound and vibration switches: one on, one off, readable at a glance.
    const float iconY = card.min.y + 270.0f;
    const struct {
        float x;
        engine::IconKind icon;
        bool on;
    } toggles[] = {{cx - 110.0f, engine::IconKind::SpeakerOn, true},
                   {cx + 110.0f, engine::IconKind::VibrationOff, false}};
    for (const auto& tgl : toggles) {
        const Color ring = tgl.on ? Hex(0x33C172) : Hex(0xB7BFCE);
        r.DrawUICircle({tgl.x, iconY}, 56.0f, {Hex(0xF2F5FA), ring, 7.0f, 0.0f});
        r.DrawUIIcon(tgl.icon, {tgl.x, iconY}, 80.0f, tgl.on ? Hex(0x2F3B57) : Hex(0x97A1B5));
    }
}

}  // namespace demo
