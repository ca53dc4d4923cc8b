// Scene-file support: the component types of this module and their authored fields.
#include "platform/assets/Registry.h"
#include "platform/graphics/Graphics.h"

namespace engine::graphics {

namespace {
// Tells the asset registry which graphics components a scene file can hold and under which names
// their members are stored. Renderer types pass through RendererFields first, so the members they
// inherit have the same names in each, and then add their own. Most entries bind a member pointer
// directly; blend shape weights and the particle seed go through custom functions, because they
// need checking or must wait for other data. The names are independent of the C++ members, so
// renaming a member need not change the files.
template <class T>
assets::TypeBuilder<T>& RendererFields(assets::TypeBuilder<T>& b) {
    return b.Field("material", &Renderer::material)
        .Field("color", &Renderer::color)
        .Field("sortingOrder", &Renderer::sortingOrder);
}

// Parses the weights at once but applies them in a deferred step, when the mesh they are checked
// against is known.
void ReadWeights(SkinnedMeshRenderer& r, const nlohmann::json& j, assets::ReadContext& ctx) {
    std::vector<float> weights;
    assets::FieldCodec<std::vector<float>>::Read(j, weights, ctx);
    // The mesh may be read after this field: apply once the whole file is read.
    SkinnedMeshRenderer* target = &r;
    // The weights are captured by value because the local vector is gone when this runs. The
    // renderer is captured by pointer, so it has to stay alive until then.
    ctx.Defer([target, weights](const assets::Location& at) {
        // Without a mesh the count is 0, so an empty list passes and a single weight is already an
        // error.
        const int count = target->sharedMesh ? target->sharedMesh->blendShapeCount() : 0;
        // Fewer weights than shapes are accepted and leave the remaining shapes as they are; three
        // weights for a mesh with two shapes are refused.
        if (static_cast<int>(weights.size()) > count)
            assets::ReadContext::FailAt(at, std::to_string(weights.size()) +
                                                " weights for a mesh with " +
                                                std::to_string(count) + " blend shapes");
        for (std::size_t i = 0; i < weights.size(); ++i)
            target->SetShapeWeight(static_cast<int>(i), weights[i]);
    });
}

// Writes one weight per blend shape of the current mesh, zeros included, so the list fits the
// check in ReadWeights when read back with the same mesh. Without a mesh it writes an empty array.
nlohmann::json WriteWeights(const SkinnedMeshRenderer& r, assets::WriteContext&) {
    nlohmann::json a = nlohmann::json::array();
    const int count = r.sharedMesh ? r.sharedMesh->blendShapeCount() : 0;
    for (int i = 0; i < count; ++i) a.push_back(r.ShapeWeight(i));
    return a;
}
}  // namespace

void RegisterGraphicsTypes() {
    // Camera is not a Renderer, so it lists its fields directly instead of going through
    // RendererFields.
    assets::Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("gradientTop", &Camera::gradientTop)
        .Field("gradientBottom", &Camera::gradientBottom)
        .Field("depthTextureMode", &Camera::depthTextureMode)
        .Field("isMain", &Camera::isMain);

    auto mesh = assets::Register<MeshRenderer>("MeshRenderer");
    RendererFields(mesh).Field("mesh", &MeshRenderer::mesh);

    auto skinned = assets::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    // sharedMesh is stored as "mesh", the same key MeshRenderer uses.
    RendererFields(skinned)
        .Field("mesh", &SkinnedMeshRenderer::sharedMesh)
        .Custom("blendShapeWeights", ReadWeights, WriteWeights);

    // These are the authored values in local units; the World* results are derived from them and
    // the transform, so they are not stored.
    auto shape = assets::Register<ShapeRenderer>("ShapeRenderer");
    RendererFields(shape)
        .Field("shape", &ShapeRenderer::shape)
        .Field("size", &ShapeRenderer::size)
        .Field("cornerRadius", &ShapeRenderer::cornerRadius)
        .Field("points", &ShapeRenderer::points)
        .Field("outlineColor", &ShapeRenderer::outlineColor)
        .Field("outlineWidth", &ShapeRenderer::outlineWidth)
        .Field("softness", &ShapeRenderer::softness)
        .Field("depth", &ShapeRenderer::depth);

    auto label = assets::Register<TextLabel>("TextLabel");
    RendererFields(label)
        .Field("text", &TextLabel::text)
        .Field("fontSize", &TextLabel::fontSize)
        .Field("outlineColor", &TextLabel::outlineColor)
        .Field("outlineWidth", &TextLabel::outlineWidth)
        .Field("alignment", &TextLabel::alignment)
        .Field("bold", &TextLabel::bold);

    // Only settings are listed. The pool, the cycle clock and the generator state are left out, so
    // a loaded system begins without particles.
    auto particles = assets::Register<ParticleSystem>("ParticleSystem");
    RendererFields(particles)
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnWake", &ParticleSystem::playOnWake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startRotation", &ParticleSystem::startRotation)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("stopAction", &ParticleSystem::stopAction)
        .Custom(
            "randomSeed",
            [](ParticleSystem& p, const nlohmann::json& j, assets::ReadContext& ctx) {
                // Read as a signed number so that a negative seed can be seen and refused; cast
                // straight to unsigned, -1 would turn into 4294967295.
                int seed = 0;
                assets::FieldCodec<int>::Read(j, seed, ctx);
                if (seed < 0) ctx.Fail("expected 0 (automatic) or a positive seed");
                p.randomSeed = static_cast<std::uint32_t>(seed);
            },
            [](const ParticleSystem& p, assets::WriteContext&) {
                return nlohmann::json(p.randomSeed);
            },
            [](ParticleSystem& to, const ParticleSystem& from) { to.randomSeed = from.randomSeed; })
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shape", &ParticleSystem::shape)
        .Field("radius", &ParticleSystem::radius)
        .Field("angle", &ParticleSystem::angle)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("endAlpha", &ParticleSystem::endAlpha)
        .Field("squares", &ParticleSystem::squares);
}

}  // namespace engine::graphics
