// A steady frame allocates nothing on the heap once warmed up: every array the renderer
// records into keeps its capacity from frame to frame. Counted per thread, so the
// rasteriser's worker threads do not count. Recording is counted at malloc; through GL,
// Mesa's software driver mallocs on this thread for its own state (hundreds a frame, work a
// phone's driver does its own way), so there only the renderer's operator new counts.
#include <cstdlib>
#include <new>

#include "tests/render/RenderFixture.h"
#include "tests/support/AllocationCounter.h"

namespace render_test {
namespace {

class SteadyFrame : public RenderTest {
  protected:
    void DrawFrame(Renderer* to, float t) {
        to->BeginFrame(Background::Gradient(Hex(0x9ADBFF), Hex(0xEAF8FF)));
        to->SetCamera(glm::lookAt(glm::vec3(0, 0, 10), glm::vec3(0), glm::vec3(0, 1, 0)),
                      Perspective(45.0f, 0.5625f, 0.1f, 100.0f));
        for (size_t i = 0; i < bar.positions.size(); ++i)  // the bar bends every frame
            bar.positions[i].y = rest.positions[i].y - 0.1f * t * (1.0f - rest.positions[i].x);
        DrawMesh(*to, bar, glm::mat4(1.0f), Hex(0xF2A35E), DepthTest::LessEqual);
        to->DrawRoundedRect({0, 1, 0}, {2, 1}, 0.3f, {Hex(0x33D17A, 0.6f)});
        DrawMesh(*to, prism, glm::mat4(1.0f), Hex(0x8A97B5), DepthTest::LessEqual);
        for (glm::vec3& d : droplets) d.y -= 0.01f;
        to->DrawDroplets(droplets, 0.15f, Hex(0x1D8CF8));
        to->DrawText("3x", {0, 1, 0}, 0.8f, {});
        Particle sparks[4];
        to->DrawParticles(sparks, ParticleShape::Circle);
        to->DrawSprite({}, glm::mat4(1.0f));
        to->BeginUI(1080, 1920);
        to->DrawUIRect({{90, 1400}, {900, 350}}, {Hex(0xFFFFFF)}, 60.0f, 0.7f);
        to->DrawUIText("TAP TO PLAY", {540, 1500}, 80.0f, {});
        to->DrawUIIcon(IconKind::SpeakerOn, {400, 1650}, 80.0f, Hex(0x2F3B57));
        to->DrawUIIcon(IconKind::Retry, {680, 1650}, 80.0f, Hex(0x2F3B57));
        to->EndFrame();
    }

    Mesh rest = engine::graphics::MakePlank({4.0f, 0.4f, 0.8f, 0.15f, 16});
    Mesh bar = rest;
    std::vector<glm::vec3> droplets = std::vector<glm::vec3>(200, glm::vec3(0.0f));
    const glm::vec2 triangle[3] = {{-2, -2}, {-1, -2}, {-1.5f, -1}};
    const Mesh prism = engine::graphics::MakePolygonPrism(triangle, 0.5f);
};

TEST_F(SteadyFrame, RecordsWithoutHeapAllocation) {
    const auto recorder = Renderer::CreateHeadless({kWidth, kHeight});
    ASSERT_NE(recorder, nullptr);
    for (int i = 0; i < 3; ++i) DrawFrame(recorder.get(), 0.1f * i);
    {
        alloccount::Scope counting;  // malloc, calloc, realloc and operator new alike
        for (int i = 3; i < 6; ++i) DrawFrame(recorder.get(), 0.1f * i);
    }
    EXPECT_EQ(alloccount::Count(), 0u);
}

TEST_F(SteadyFrame, SubmitsWithoutOperatorNew) {
    for (int i = 0; i < 3; ++i) DrawFrame(r, 0.1f * i);
    {
        alloccount::Scope counting;  // this thread only: the rasteriser's workers do not count
        for (int i = 3; i < 6; ++i) DrawFrame(r, 0.1f * i);
    }
    EXPECT_EQ(alloccount::NewCount(), 0u);
}

}  // namespace
}  // namespace render_test
