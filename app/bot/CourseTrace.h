#pragma once
// Where the water goes: a rough model of a level's course that the autoplay bot reads to
// choose where to steer. A stream let go at a point falls straight down; a gate it falls
// into multiplies it (once a gate), an eater ends it, a slide carries it to its low end and
// lets it fall on from there, and a glass's trigger area collects it. Pegs and wedges only
// spread a stream, so the model passes them. Refresh reads the parts where they stand (the
// bot calls it once a frame, before it asks Value many times), so moving gates and eaters,
// and gates that open and close, count as they are now.
#include <vector>

#include "platform/core/Fwd.h"
#include "platform/core/Math.h"

class Multiplier;
class DropletEater;

namespace engine::physics2d {
class Collider2D;
class EdgeCollider2D;
}  // namespace engine::physics2d

namespace droplets {

class CourseTrace {
  public:
    /// Reads the parts of the loaded level, leaving out those under `steered` (the player's
    /// own body, which moves with the stream).
    void Gather(engine::Engine& engine, const engine::GameObject* steered);
    bool empty() const { return gates_.empty() && slides_.empty() && glasses_.empty(); }

    /// Reads where the gathered parts stand now, which are live, and the gates' factors.
    void Refresh();

    /// The factor by which a stream let go at `from` arrives in a glass: the product of the
    /// open gates on its way, 0 when it is eaten, held on a flat shelf or falls past every
    /// glass. Reads the parts as the last Refresh found them.
    float Value(engine::Vec2 from) const;

  private:
    struct Gate {
        Multiplier* gate;
        engine::physics2d::Collider2D* area;
    };
    std::vector<Gate> gates_;
    std::vector<engine::physics2d::Collider2D*> eaters_;
    std::vector<engine::physics2d::Collider2D*> glasses_;
    std::vector<engine::physics2d::EdgeCollider2D*> slides_;

    // The parts as the last Refresh found them, in world space.
    enum class Kind { Gate, Eater, Glass };
    struct Box {
        engine::Vec2 lower, upper;
        Kind kind;
        const Multiplier* gate;  // Kind::Gate only
        int factor;
    };
    struct Segment {
        engine::Vec2 a, b;  // a.x <= b.x, wider than a wall
    };
    std::vector<Box> boxes_;
    std::vector<Segment> segments_;
};

}  // namespace droplets
