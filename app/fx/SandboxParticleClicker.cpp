#include "app/fx/SandboxParticleClicker.h"

#include "app/fx/FructuredParticleManager.h"

void SandboxParticleClicker::OnMouseUpAsButton(const engine::physics3d::PointerHit3D& hit) {
    auto* particles = FructuredParticleManager::Singleton;
    if (!particles || Colors.empty()) return;
    const engine::Color color = Colors[next_++ % Colors.size()];
    // Lifted off the surface towards the viewer so the burst is not hidden inside it.
    const engine::Vec3 at = hit.point + hit.normal * 0.2f;
    for (int i = 0; i < EmitsPerClick; ++i) particles->Emit(at, color);
}
