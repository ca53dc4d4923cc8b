#include "platform/pool/ObjectPool.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/assets/Instantiate.h"
#include "platform/core/Engine.h"

namespace engine::pool {
namespace {
// A copy and a weak reference that tells whether it still exists. The search for a free copy
// asks only whether the reference has expired (a plain load) before it looks at the copy:
// with a flood of droplets in play it runs over thousands of copies a frame.
struct Copy {
    std::weak_ptr<GameObject> ref;
    GameObject* object = nullptr;
    bool Gone() const { return ref.expired() || object->IsDestroyed(); }
};

struct Entry {
    std::vector<Copy> copies;
    std::size_t cursor = 0;  // where the search for a free copy starts
    std::string copyName;    // the template's name + "(Clone)", made once
};

// The pools of one engine, in its context: made on first use, dropped with it.
struct PoolState {
    std::unordered_map<int, Entry> byTemplate;
};

PoolState& Pools(Engine& e) {
    return e.context().FindOrEmplace<PoolState>();
}

GameObject* MakeCopy(GameObject* templ, Entry& entry, bool active, const Vec3& pos,
                     const Quat& rot) {
    Engine& e = templ->engine();
    // A resource template's copies come from its prepared prototype (assets/Prototype.h),
    // not from its file built again; they stay unwoken, without a body, until taken.
    GameObject* copy = assets::InstantiateUnborn(templ, e.GetActiveScene());
    if (entry.copyName.empty()) entry.copyName = templ->name() + "(Clone)";
    copy->SetName(entry.copyName);
    copy->transform().SetPosition(pos);
    copy->transform().SetRotation(rot);
    copy->SetActive(active);
    e.ActivateNew(*copy);
    entry.copies.push_back({copy->weak_from_this(), copy});
    return copy;
}

// A weak pointer keeps the memory of a copy made with make_shared alive after the copy is
// destroyed, so copies that went with their scene are dropped as soon as a new scene
// preloads the same template (each level does).
void DropGone(Entry& entry) {
    std::erase_if(entry.copies, [](const Copy& c) { return c.Gone(); });
    entry.cursor = 0;
}
}  // namespace

void Preload(GameObject* templ, int count) {
    if (!templ || count <= 0) return;
    Entry& entry = Pools(templ->engine()).byTemplate[templ->Id()];
    DropGone(entry);
    entry.copies.reserve(entry.copies.size() + static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        MakeCopy(templ, entry, false, templ->transform().Position(), templ->transform().Rotation());
}

GameObject* Spawn(GameObject* templ, const Vec3& position, const Quat& rotation) {
    if (!templ) return nullptr;
    Entry& entry = Pools(templ->engine()).byTemplate[templ->Id()];
    auto& copies = entry.copies;
    // Look for a free copy from the cursor on, counting copies that are gone on the way.
    if (entry.cursor >= copies.size()) entry.cursor = 0;
    const std::size_t n = copies.size();
    std::size_t gone = 0;
    // At the flood's peak nearly every copy is in play and the search runs over all of
    // them, waiting on each one's memory: the copies a few places on are asked for ahead.
    constexpr std::size_t kAhead = 8;
    std::size_t i = entry.cursor, ahead = entry.cursor;
    for (std::size_t k = 0; k < kAhead && k < n; ++k) ahead = ahead + 1 == n ? 0 : ahead + 1;
    for (std::size_t k = 0; k < n; ++k, i = i + 1 == n ? 0 : i + 1) {
        __builtin_prefetch(copies[ahead].object);
        ahead = ahead + 1 == n ? 0 : ahead + 1;
        const Copy& c = copies[i];
        if (c.Gone()) {
            ++gone;
            continue;
        }
        if (c.object->activeSelf()) continue;
        entry.cursor = i + 1;
        c.object->transform().SetPosition(position);
        c.object->transform().SetRotation(rotation);
        c.object->SetActive(true);
        return c.object;
    }
    // None free: drop the gone ones (copies destroyed in play) and make a new copy.
    if (gone > 0) DropGone(entry);
    entry.cursor = copies.size() + 1;
    return MakeCopy(templ, entry, true, position, rotation);
}

int CopyCount(GameObject* templ) {
    int n = 0;
    for (const Copy& c : Pools(templ->engine()).byTemplate[templ->Id()].copies) n += !c.Gone();
    return n;
}

int FreeCount(GameObject* templ) {
    int n = 0;
    for (const Copy& c : Pools(templ->engine()).byTemplate[templ->Id()].copies)
        n += !c.Gone() && !c.object->activeSelf();
    return n;
}

}  // namespace engine::pool
