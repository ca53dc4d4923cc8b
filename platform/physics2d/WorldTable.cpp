// The live worlds, by the place their ids name (world0). Process-wide as an id is: whoever
// holds only an id finds its world here. A place freed by a dying world moves its generation
// past every one that world's slots took, so the ids it made are stale in the next world
// made there and never reach a destroyed one.
#include <array>
#include <mutex>
#include <stdexcept>
#include <string>

#include "platform/physics2d/WorldImpl.h"

namespace engine::physics2d {
namespace {

struct WorldPlace {
    World* world = nullptr;
    World::Impl* impl = nullptr;
    std::uint16_t generation = 0;  // the first generation of the next world made here
};

std::array<WorldPlace, kMaxWorlds> places;
std::mutex placesMutex;  // worlds may be made and destroyed on several threads

// The world of an id, or null when the id is null or names no live world. An id taken from
// an earlier world in the same place has a generation outside this world's span.
World* WorldOf(std::uint32_t index1, std::uint16_t world0, std::uint16_t generation) {
    if (index1 == 0 || world0 >= places.size()) return nullptr;
    const WorldPlace& p = places[world0];
    if (!p.impl ||
        static_cast<std::uint16_t>(generation - p.impl->firstGeneration) > p.impl->generationSpan)
        return nullptr;
    return p.world;
}

}  // namespace

// Takes a free place before Box2D makes its world, whose own table is as long as ours.
std::unique_ptr<World::Impl> World::Enter(World& world, const WorldDef& def) {
    const std::lock_guard lock(placesMutex);
    for (std::size_t i = 0; i < places.size(); ++i) {
        WorldPlace& p = places[i];
        if (p.impl) continue;
        auto impl = std::make_unique<Impl>(def);
        impl->world0 = static_cast<std::uint16_t>(i);
        impl->firstGeneration = p.generation;
        p.world = &world;
        p.impl = impl.get();
        return impl;
    }
    throw std::length_error("physics2d: more than " + std::to_string(kMaxWorlds) +
                            " worlds at once");
}

World::World(const WorldDef& def) : impl_(Enter(*this, def)) {}

World::~World() {
    const std::lock_guard lock(placesMutex);
    WorldPlace& p = places[impl_->world0];
    p.generation = static_cast<std::uint16_t>(impl_->firstGeneration + impl_->generationSpan + 1);
    p.world = nullptr;
    p.impl = nullptr;
}

World* World::Of(BodyId body) {
    return WorldOf(body.index1, body.world0, body.generation);
}

World* World::Of(ShapeId shape) {
    return WorldOf(shape.index1, shape.world0, shape.generation);
}

}  // namespace engine::physics2d
