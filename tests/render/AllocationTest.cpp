// A steady frame allocates nothing on the heap once warmed up: every array the renderer
// records into keeps its capacity from frame to frame. Counted per thread, so the
// rasteriser's worker threads do not count.
#include <cstdlib>
#include <new>

#include "tests/render/RenderFixture.h"
#include "tests/support/AllocationCounter.h"

namespace render_test {
namespace {

class SteadyFrame : public RenderTest {
  protected:
    void DrawFrame(float t) {
        r->BeginFrame(Background::Gradient(Hex(0x9ADBFF), Hex(0xEAF8FF)));
        SetTestCamera();
        for (size_t i = 0; i < bar.positions.size(); ++i)  // the bar bends every frame
            bar.positions[i].y = rest.positions[i].y - 0.1f * t * (1.0f - rest.positions[i].x);
        r->DrawMesh(bar, glm::mat4(1.0f), Hex(0xF2A35E), DepthTest::LessEqual);
        r->DrawRoundedRect({0, 1, 0}, {2, 1}, 0.3f, {Hex(0x33D17A, 0.6f)});
        r->DrawPolygon(triangle, 0.0f, Hex(0x8A97B5), 0.5f);
        for (glm::vec3& d : droplets) d.y -= 0.01f;
        r->DrawDroplets(droplets, 0.15f, Hex(0x1D8CF8));
        r->DrawText("3x", {0, 1, 0}, 0.8f, {});
        Particle sparks[4];
        r->DrawParticles(sparks, ParticleShape::Circle);
        r->DrawSprite({}, glm::mat4(1.0f));
        r->BeginUI(1080, 1920);
        r->DrawUIRect({{90, 1400}, {900, 350}}, {Hex(0xFFFFFF)}, 60.0f, 0.7f);
        r->DrawUIText("TAP TO PLAY", {540, 1500}, 80.0f, {});
        r->DrawUIIcon(Icon::SpeakerOn, {400, 1650}, 80.0f, Hex(0x2F3B57));
        r->DrawUIIcon(Icon::Retry, {680, 1650}, 80.0f, Hex(0x2F3B57));
        r->EndFrame();
    }

    Mesh rest = MakeRoundedBar(4.0f, 0.4f, 0.8f, 0.15f, 16);
    Mesh bar = rest;
    std::vector<glm::vec3> droplets = std::vector<glm::vec3>(200, glm::vec3(0.0f));
    const glm::vec2 triangle[3] = {{-2, -2}, {-1, -2}, {-1.5f, -1}};
};

TEST_F(SteadyFrame, RecordsAndSubmitsWithoutHeapAllocation) {
    for (int i = 0; i < 3; ++i) DrawFrame(0.1f * i);
    {
        alloccount::Scope counting;  // this thread only: the rasteriser's workers do not count
        for (int i = 3; i < 6; ++i) DrawFrame(0.1f * i);
    }
    EXPECT_EQ(alloccount::Count(), 0u);
}

}  // namespace
}  // namespace render_test
