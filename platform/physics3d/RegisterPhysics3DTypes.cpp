/*
 * Maps the physics components and settings to JSON for the asset registry. Rigidbody properties go
 * through paired reader and writer functions because its fields are private and its setters also
 * pass the value to a live body. Colliders and settings bind their public members directly, and a
 * shared helper adds what the collider types have in common.
 */
#include "platform/assets/Registry.h"
#include "platform/physics3d/Bodies3D.h"

namespace engine::physics3d {
namespace {

// Accepts the mode by name or by number, while the writer emits names only, so a file holding 1 is
// written back as "Continuous". Other input is reported through Fail and leaves the mode as it
// was.
void ReadMode(Rigidbody& rb, const nlohmann::json& j, assets::ReadContext& ctx) {
    if (j == "Discrete" || j == 0)
        rb.SetCollisionDetectionMode(CollisionMode::Discrete);
    else if (j == "Continuous" || j == 1)
        rb.SetCollisionDetectionMode(CollisionMode::Continuous);
    else
        ctx.Fail("expected \"Discrete\" or \"Continuous\"");
}

float ReadFloat(const nlohmann::json& j, assets::ReadContext& ctx) {
    float v = 0;
    assets::FieldCodec<float>::Read(j, v, ctx);
    return v;
}

// T must derive from Collider, since center is bound through the base class. The builder is
// returned so that the caller can chain the fields of its own shape.
template <class T>
assets::TypeBuilder<T> ColliderType(const char* name) {
    auto b = assets::Register<T>(name);
    b.Field("center", &Collider::center);
    return b;
}

}  // namespace

void RegisterPhysics3DTypes() {
    assets::Register<Rigidbody>("Rigidbody")
        .Custom(
            "mass",
            [](Rigidbody& rb, const nlohmann::json& j, assets::ReadContext& ctx) {
                const float m = ReadFloat(j, ctx);
                // The negated test also catches NaN, which m <= 0 would let through. SetMass
                // ignores the same values, so the component keeps its earlier mass.
                if (!(m > 0)) ctx.Fail("mass must be above 0");
                rb.SetMass(m);
            },
            [](const Rigidbody& rb, assets::WriteContext&) { return nlohmann::json(rb.mass()); })
        .Custom(
            "drag",
            [](Rigidbody& rb, const nlohmann::json& j, assets::ReadContext& ctx) {
                // SetDrag takes both values, so the current angular one is passed back unchanged.
                // Reading 0.2 into a fresh component calls SetDrag(0.2, 0.05), and the two keys
                // may come in either order.
                rb.SetDrag(ReadFloat(j, ctx), rb.angularDrag());
            },
            [](const Rigidbody& rb, assets::WriteContext&) { return nlohmann::json(rb.drag()); })
        .Custom(
            "angularDrag",
            [](Rigidbody& rb, const nlohmann::json& j, assets::ReadContext& ctx) {
                rb.SetDrag(rb.drag(), ReadFloat(j, ctx));
            },
            [](const Rigidbody& rb, assets::WriteContext&) {
                return nlohmann::json(rb.angularDrag());
            })
        .Custom(
            "isKinematic",
            [](Rigidbody& rb, const nlohmann::json& j, assets::ReadContext& ctx) {
                bool k = false;
                assets::FieldCodec<bool>::Read(j, k, ctx);
                rb.SetKinematic(k);
            },
            [](const Rigidbody& rb, assets::WriteContext&) {
                return nlohmann::json(rb.isKinematic());
            })
        .Custom("collisionDetectionMode", ReadMode, [](const Rigidbody& rb, assets::WriteContext&) {
            return nlohmann::json(rb.collisionDetectionMode() == CollisionMode::Continuous
                                      ? "Continuous"
                                      : "Discrete");
        });
    ColliderType<BoxCollider>("BoxCollider").Field("size", &BoxCollider::size);
    ColliderType<SphereCollider>("SphereCollider").Field("radius", &SphereCollider::radius);
    ColliderType<CapsuleCollider>("CapsuleCollider")
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
    assets::Register<Physics3DSettings>("Physics3DSettings")
        .Field("gravity", &Physics3DSettings::gravity)
        .Field("ignoreLayerCollisions", &Physics3DSettings::ignoreLayerCollisions);
}

}  // namespace engine::physics3d
