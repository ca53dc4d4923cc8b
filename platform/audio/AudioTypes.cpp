// Scene-file forms of clips and mixer groups, and the registration of the components.
#include <unordered_map>

#include "platform/assets/Instantiate.h"
#include "platform/assets/Registry.h"
#include "platform/audio/AudioComponents.h"

namespace engine::assets {
namespace {

// The authored path of each clip read from a file, so a copied component (Instantiate
// writes and reads it back) names the same file. Keyed by address, checked by liveness.
struct ClipPath {
    // Weak, so remembering a path never keeps a clip alive.
    std::weak_ptr<const audio::Clip> clip;
    std::string path;
};
// Built on first use and shared by Read, which fills it, and Write, which looks clips up in it.
std::unordered_map<const audio::Clip*, ClipPath>& ClipPaths() {
    static std::unordered_map<const audio::Clip*, ClipPath> paths;
    return paths;
}

}  // namespace

// Null clears the field. A string goes through LoadClip, so two fields naming the same file share
// one clip as long as somebody still holds it.
void FieldCodec<std::shared_ptr<audio::Clip>>::Read(const nlohmann::json& j,
                                                    std::shared_ptr<audio::Clip>& v,
                                                    ReadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (!j.is_string()) ctx.Fail("expected a sound file path such as \"sounds/button.ogg\"");
    const std::string relative = j.get<std::string>();
    const auto full = ResolveAssetPath(relative);
    if (!full) ctx.Fail("'" + relative + "' is not a path inside the assets folder");
    // A ClipError carries only the loader's text; passing it to ctx.Fail reports it the same way
    // as the other bad values of this field.
    try {
        v = audio::LoadClip(full->string());
    } catch (const audio::ClipError& e) {
        ctx.Fail(e.what());
    }
    auto& paths = ClipPaths();
    // Dead entries are dropped here, at each successful read, so the table holds at most the live
    // clips plus those that died since the last read.
    std::erase_if(paths, [](const auto& entry) { return entry.second.clip.expired(); });
    // Stores the authored text rather than the resolved path, because Write's result must pass
    // through ResolveAssetPath again. If one clip is read under two spellings, the later one is
    // kept.
    paths[v.get()] = ClipPath{v, relative};
}

nlohmann::json FieldCodec<std::shared_ptr<audio::Clip>>::Write(
    const std::shared_ptr<audio::Clip>& v, WriteContext&) {
    if (!v) return nullptr;
    auto it = ClipPaths().find(v.get());
    // A new clip can be allocated at a dead clip's address. Comparing the locked pointer with v
    // catches that, so the new clip is not written under the old one's path. A clip that was never
    // read from a file has no entry and writes null.
    if (it == ClipPaths().end() || it->second.clip.lock() != v) return nullptr;
    return it->second.path;
}

void FieldCodec<audio::AudioMixerGroup>::Read(const nlohmann::json& j, audio::AudioMixerGroup& v,
                                              ReadContext& ctx) {
    if (j.is_null()) {
        v = {};
        return;
    }
    if (!j.is_string()) ctx.Fail("expected a mixer group name (Master, Music or Effects)");
    const std::string name = j.get<std::string>();
    // The result tests false when no group has this name, which separates a misspelt name from the
    // explicit null handled above.
    v = audio::FindMixerGroup(name);
    if (!v) ctx.Fail("no mixer group '" + name + "' (Master, Music or Effects)");
}

nlohmann::json FieldCodec<audio::AudioMixerGroup>::Write(const audio::AudioMixerGroup& v,
                                                         WriteContext&) {
    if (!v) return nullptr;
    return std::string(v.name());
}

}  // namespace engine::assets

namespace engine::audio {
namespace {

// A setting behind a setter, as a registry field.
template <class V, class Get, class Set>
void SettingField(assets::TypeBuilder<AudioSource>& b, const std::string& name, Get get, Set set) {
    // Both directions go through the member functions, so a loaded value gets whatever handling
    // the setter gives a value set from code. Get and set are captured by value because the
    // lambdas outlive this call.
    b.Custom(
        name,
        [set](AudioSource& s, const nlohmann::json& j, assets::ReadContext& ctx) {
            // The codec fills a temporary first; the setter runs once, with the finished value.
            V value{};
            assets::FieldCodec<V>::Read(j, value, ctx);
            (s.*set)(std::move(value));
        },
        [get](const AudioSource& s, assets::WriteContext& ctx) {
            return assets::FieldCodec<V>::Write((s.*get)(), ctx);
        });
}

}  // namespace

// The strings are the keys used in scene files, so renaming one breaks the files that already use
// it. AudioListener is registered by name alone, without fields.
void RegisterAudioTypes() {
    auto source = assets::Register<AudioSource>("AudioSource");
    SettingField<std::shared_ptr<Clip>>(source, "clip", &AudioSource::clip, &AudioSource::SetClip);
    SettingField<float>(source, "volume", &AudioSource::volume, &AudioSource::SetVolume);
    SettingField<float>(source, "pitch", &AudioSource::pitch, &AudioSource::SetPitch);
    SettingField<bool>(source, "loop", &AudioSource::loop, &AudioSource::SetLoop);
    SettingField<float>(source, "spatialBlend", &AudioSource::spatialBlend,
                        &AudioSource::SetSpatialBlend);
    SettingField<AudioMixerGroup>(source, "outputAudioMixerGroup",
                                  &AudioSource::outputAudioMixerGroup,
                                  &AudioSource::SetOutputAudioMixerGroup);
    SettingField<bool>(source, "playOnWake", &AudioSource::playOnWake, &AudioSource::SetPlayOnWake);
    assets::Register<AudioListener>("AudioListener");
}

}  // namespace engine::audio
