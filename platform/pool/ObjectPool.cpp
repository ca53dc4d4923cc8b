#include "platform/pool/ObjectPool.h"

#include <unordered_map>
#include <vector>

#include "platform/assets/Instantiate.h"

namespace engine::pool {
namespace {
struct Entry {
    std::vector<std::weak_ptr<GameObject>> copies;
    std::size_t cursor = 0;  // where the search for a free copy starts
};

// The pools of one engine; dropped with it.
struct PoolSystem : System {
    std::unordered_map<int, Entry> byTemplate;
};

PoolSystem& Pools() {
    Engine& e = Engine::Current();
    if (auto* p = e.GetSystem<PoolSystem>()) return *p;
    auto p = std::make_shared<PoolSystem>();
    e.AddSystem(p);
    return *p;
}

GameObject* MakeCopy(GameObject* templ, Entry& entry, bool active, const Vec3& pos, const Quat& rot) {
    Engine& e = Engine::Current();
    GameObject* copy = assets::InstantiateUnborn(templ, e.GetActiveScene());
    copy->SetName(templ->name() + "(Clone)");
    copy->transform().SetPosition(pos);
    copy->transform().SetRotation(rot);
    copy->SetActive(active);
    e.ActivateNew(*copy);
    entry.copies.push_back(copy->weak_from_this());
    return copy;
}

// A weak pointer keeps the memory of a copy made with make_shared alive after the copy is
// destroyed, so copies that went with their scene are dropped as soon as a new scene
// preloads the same template (each level does).
void DropGone(Entry& entry) {
    std::erase_if(entry.copies, [](const std::weak_ptr<GameObject>& w) {
        auto sp = w.lock();
        return !sp || sp->IsDestroyed();
    });
    entry.cursor = 0;
}

bool Free(const std::weak_ptr<GameObject>& w, GameObject*& out) {
    auto sp = w.lock();
    if (!sp || sp->IsDestroyed() || sp->activeSelf()) return false;
    out = sp.get();
    return true;
}
}  // namespace

void Preload(GameObject* templ, int count) {
    if (!templ || count <= 0) return;
    Entry& entry = Pools().byTemplate[templ->GetInstanceID()];
    DropGone(entry);
    entry.copies.reserve(entry.copies.size() + static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        MakeCopy(templ, entry, false, templ->transform().Position(), templ->transform().Rotation());
}

GameObject* Spawn(GameObject* templ, const Vec3& position, const Quat& rotation) {
    if (!templ) return nullptr;
    Entry& entry = Pools().byTemplate[templ->GetInstanceID()];
    auto& copies = entry.copies;
    // Drop copies that went with their scene, then look for a free one from the cursor on.
    if (entry.cursor >= copies.size()) entry.cursor = 0;
    const std::size_t n = copies.size();
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = (entry.cursor + k) % n;
        GameObject* copy = nullptr;
        if (Free(copies[i], copy)) {
            entry.cursor = i + 1;
            copy->transform().SetPosition(position);
            copy->transform().SetRotation(rotation);
            copy->SetActive(true);
            return copy;
        }
    }
    DropGone(entry);
    entry.cursor = copies.size() + 1;
    return MakeCopy(templ, entry, true, position, rotation);
}

int CopyCount(GameObject* templ) {
    int n = 0;
    for (auto& w : Pools().byTemplate[templ->GetInstanceID()].copies) {
        auto sp = w.lock();
        n += sp && !sp->IsDestroyed();
    }
    return n;
}

int FreeCount(GameObject* templ) {
    int n = 0;
    GameObject* unused = nullptr;
    for (auto& w : Pools().byTemplate[templ->GetInstanceID()].copies) n += Free(w, unused);
    return n;
}

}  // namespace engine::pool
