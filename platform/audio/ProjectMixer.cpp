// The one mixer of the run. Sources keep shared pointers to its groups, so it lives until
// the process ends rather than with any scene.
#include "platform/audio/AudioComponents.h"

namespace engine::audio {

Mixer& ProjectMixer() {
    static Mixer* mixer = [] {
        auto* m = new Mixer();  // never freed: sources may outlive any static owner
        auto master = m->AddGroup("Master");
        auto music = m->AddGroup("Music", master);
        auto effects = m->AddGroup("Effects", master);
        m->ExposeVolume(*master, "masterVol");
        m->ExposeVolume(*music, "backgroundMasterVol");
        m->ExposeVolume(*effects, "effectsMasterVol");
        return m;
    }();
    return *mixer;
}

AudioMixerGroup FindMixerGroup(std::string_view name) {
    return AudioMixerGroup(ProjectMixer().FindGroup(name));
}

}  // namespace engine::audio
