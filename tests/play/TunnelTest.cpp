// At the game's physics settings, droplets as fast as a level makes them (a fall from the
// spout to the second stage, ~21 m/s) stay in the container: they go neither through the
// bent bar nor through the glass walls.
#include <random>

#include "tests/play/PlayFixture.h"

namespace play_test {
namespace {

class TunnelTest : public PlayTest {
  protected:
    /// Droplets that left the container through its bar or walls after `waves` waves of
    /// `perWave` droplets thrown at `speed` m/s, down and up to `spreadDegrees` sideways.
    int Leaks(int waves, int perWave, float speed, float spreadDegrees) {
        Stage s = Container(0, 1, true, LevelRoot(std::nullopt), false);
        s.mesh->SetShapeWeight(0, 100);
        Tick();
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> x(-1.1f, 1.1f), y(1.2f, 2.2f),
            turn(-spreadDegrees, spreadDegrees);
        std::vector<GameObject*> thrown;
        // A droplet splashed up over a wall's top has not gone through it.
        std::vector<bool> over;
        auto TickWatching = [&](int frames) {
            for (int f = 0; f < frames; ++f) {
                Tick();
                over.resize(thrown.size(), false);
                for (std::size_t i = 0; i < thrown.size(); ++i)
                    over[i] = over[i] || thrown[i]->transform().Position().y > 2.5f;
            }
        };
        for (int wave = 0; wave < waves; ++wave) {
            for (int i = 0; i < perWave; ++i) {
                GameObject* d =
                    engine::pool::Spawn(droplet, Vec3(x(rng), y(rng), 0), engine::Quat(1, 0, 0, 0));
                const float a = glm::radians(turn(rng));
                d->GetComponent<p2::Rigidbody2D>()->SetVelocity(Vec2(std::sin(a), -std::cos(a)) *
                                                                speed);
                thrown.push_back(d);
            }
            TickWatching(6);
        }
        TickWatching(120);
        int leaks = 0;
        for (std::size_t i = 0; i < thrown.size(); ++i) {
            GameObject* d = thrown[i];
            const Vec3 p = d->transform().Position();
            const bool outside = std::fabs(p.x) > 1.5f;
            const bool throughWall = outside && p.y < 2.5f && !over[i];
            const bool throughBar =
                !outside && p.y < -gfx::PlankBendOffset(p.x, 5.0f, 0.8f) - 0.05f;
            leaks += throughWall || throughBar;
        }
        // Out of the way of the next throw.
        s.root->SetActive(false);
        for (GameObject* d : thrown) d->SetActive(false);
        return leaks;
    }
};

TEST_F(TunnelTest, FastDropletsStayInTheContainer) {
    EXPECT_TRUE(p2::WorldDef{}.continuous);
    EXPECT_EQ(Leaks(4, 8, 21.0f, 0), 0);   // straight down onto the bar
    EXPECT_EQ(Leaks(4, 8, 21.0f, 60), 0);  // slanted into the walls as well
}

TEST_F(TunnelTest, WithoutContinuousCollisionTheSameThrowsLeak) {
    // The reason for the setting: the test above would catch a world that tunnels.
    physics.world().SetContinuous(false);
    EXPECT_GT(Leaks(4, 8, 21.0f, 60), 0);
}

}  // namespace
}  // namespace play_test
