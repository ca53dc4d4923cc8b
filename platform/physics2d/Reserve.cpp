// Room made ahead for bodies and shapes still to come: the slot tables and the lists a step
// fills grow to hold them, so that creating them in play reaches no malloc. Capacity only:
// no record is made until a body or shape takes it, so memory is used as it is filled.
#include <algorithm>

#include "platform/physics2d/WorldImpl.h"

namespace engine::physics2d {
namespace {

// Room for the sensors one shape is found inside at once (a gate over the level's counter).
constexpr std::size_t kSensorsOneShapeIsIn = 16;

template <class T>
void RoomFor(std::vector<T>& v, std::size_t count) {
    v.reserve(std::max(v.capacity(), count));
}

}  // namespace

void World::Impl::ReserveSlots(std::size_t bodyCount, std::size_t shapeCount) {
    const std::size_t allBodies = static_cast<std::size_t>(liveBodies) + bodyCount;
    const std::size_t allShapes = static_cast<std::size_t>(liveShapes) + shapeCount;
    RoomFor(bodies, allBodies);
    RoomFor(shapes, allShapes);
    RoomFor(newBodies, bodyCount);
    // Slots given back and pieces destroyed (a droplet's shape made anew as it comes to
    // life) are listed until they are taken again or the next step has read their events.
    RoomFor(freeBodies, allBodies);
    RoomFor(freeShapes, allShapes);
    RoomFor(graveyard, allShapes);
    // What a step lists grows with the bodies and shapes there are: every body moved, every
    // shape checked and entering a trigger in one step (a pour's first frames).
    RoomFor(moves, allBodies);
    RoomFor(scratchMoved, allBodies);
    RoomFor(touched, allShapes);
    RoomFor(triggers, allShapes);
    RoomFor(exits, allShapes);
    RoomFor(pendingExits, allShapes);
    RoomFor(scratchSlots, kSensorsOneShapeIsIn);
    // Box2D numbers shapes densely: the owner table follows its highest index.
    RoomFor(owners, allShapes);
}

void World::Reserve(int bodies, int shapes) {
    impl_->ReserveSlots(static_cast<std::size_t>(std::max(0, bodies)),
                        static_cast<std::size_t>(std::max(0, shapes)));
}

}  // namespace engine::physics2d
