// The liquid flows and levels: poured into a glass from one side, the settled droplets' top
// surface is flat to within two droplet diameters, no mound and no ramp. Measured from the
// droplets' positions, with the real droplet template and the still water the levels'
// glasses carry (a pile of bodies alone keeps slopes of 0.4 to 1.1 m).
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "app/play/NozzleSweep.h"
#include "app/play/StillWater.h"
#include "platform/core/Random.h"
#include "tests/play/PlayFixture.h"

namespace play_test {
namespace {

class SettledSurfaceTest : public PlayTest {
  protected:
    /// A glass `width` wide and 4 m tall standing on y = 0: walls and a floor.
    void Glass(float width) {
        const float h = 0.5f * width;
        for (auto [a, b] : {std::pair{Vec2(-h, 4), Vec2(-h, 0)}, std::pair{Vec2(-h, 0), Vec2(h, 0)},
                            std::pair{Vec2(h, 0), Vec2(h, 4)}}) {
            GameObject* wall = Object("Glass wall");
            wall->SetActive(false);
            auto* edge = wall->AddComponent<p2::EdgeCollider2D>();
            edge->points = {a, b};
            edge->friction = 0;
            wall->SetActive(true);
        }
        // The container's area, with the still water the levels' counters put there.
        GameObject* inside = Object("Inside", Vec3(0, 2, 0));
        inside->SetActive(false);
        auto* area = inside->AddComponent<p2::BoxCollider2D>();
        area->size = Vec2(width, 4);
        area->isTrigger = true;
        water = inside->AddComponent<StillWater>();
        inside->SetActive(true);
    }
    StillWater* water = nullptr;
    /// The droplets' authored radius (each copy's own lies round it).
    float Radius() const { return droplet->GetComponent<p2::CircleCollider2D>()->radius; }
    /// Top of the liquid in columns two diameters wide across the glass, walls left out.
    std::vector<float> SurfaceHeights(float width) const {
        const float d = 2 * Radius(), column = 2 * d, h = 0.5f * width - d;
        const int n = static_cast<int>(2 * h / column);
        std::vector<float> top(n, -std::numeric_limits<float>::infinity());
        for (GameObject* o : Droplets()) {
            const Vec3 p = o->transform().Position();
            const int k = static_cast<int>((p.x + h) / column);
            if (k >= 0 && k < n) top[k] = std::max(top[k], p.y);
        }
        return top;
    }
    bool Settled() const {
        for (GameObject* o : Droplets())
            if (glm::length(o->GetComponent<p2::Rigidbody2D>()->velocity()) > 0.05f) return false;
        return true;
    }
};

TEST_F(SettledSurfaceTest, APourFromOneSideSettlesLevel) {
    // As a level's stream lands: near one wall of a glass as wide as the levels' glasses.
    struct Case {
        float width, spoutX;
        int droplets;
    };
    for (const Case c : {Case{5.4f, -2.0f, 400}, Case{8.0f, 3.0f, 700}}) {
        SCOPED_TRACE(c.width);
        engine.Clear();
        ResetMatch();
        engine::Random::InitState(1);  // the droplets' sizes, the same on every run
        Glass(c.width);
        // A stream that wavers a little, as one falling from a funnel or a gate does.
        FluidEmitter* spout = Spout(c.droplets, 0.015f, Vec3(c.spoutX, 4.5f, 0), 2.0f);
        spout->SpawnReferencePos->AddComponent<NozzleSweep>()->Angle = 10;
        TickSeconds(c.droplets * 0.015f + 1.0f);
        int frames = 0;
        while (!Settled() && frames < 60 * 15) {
            Tick();
            ++frames;
        }
        const std::vector<float> top = SurfaceHeights(c.width);
        const auto [lo, hi] = std::minmax_element(top.begin(), top.end());
        ASSERT_TRUE(std::isfinite(*lo)) << "a column of the glass stayed empty";
        EXPECT_LE(*hi - *lo, 4 * Radius()) << "surface from " << *lo << " to " << *hi << " m after "
                                           << frames / 60.0f << " s of settling";
    }
}

TEST_F(SettledSurfaceTest, DropletsDestroyedInTheGlassAreForgotten) {
    // Their leave event never comes; the still water must not keep placing them.
    engine::Random::InitState(1);
    Glass(5.4f);
    Spout(60, 0.015f, Vec3(0, 4.5f, 0), 2.0f);
    TickSeconds(60 * 0.015f + 1.0f);
    std::vector<GameObject*> droplets = Droplets();
    ASSERT_EQ(water->Held(), static_cast<int>(droplets.size()));
    const std::size_t kept = droplets.size() / 2;
    for (std::size_t i = kept; i < droplets.size(); ++i) engine.Destroy(droplets[i]);
    TickSeconds(0.1f);
    EXPECT_EQ(water->Held(), static_cast<int>(kept));
}

}  // namespace
}  // namespace play_test
