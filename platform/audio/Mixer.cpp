/*
 * Converts group volumes from decibels to linear gain and lets named parameters change them.
 * AddGroup builds the tree, ExposeVolume ties a parameter to a group, and SetFloat writes through
 * that tie. groups_ shares ownership of the groups, which keeps the plain pointers in params_
 * valid.
 */
#include <cmath>
#include <stdexcept>

#include "platform/audio/Audio.h"

namespace engine::audio {

float DecibelsToGain(float dB) {
    if (dB <= kSilentDecibels) return 0.0f;  // the mixer's floor means silence, not -80 dB
    // 0 dB gives 1, -20 dB gives 0.1 and +6 dB about 2.
    return std::pow(10.0f, dB / 20.0f);
}

float MixerGroup::Gain() const {
    float gain = 1.0f;
    // Multiplying gains equals adding decibels: -6 dB under a -6 dB parent gives about 0.25, as
    // -12 dB would. One silent ancestor mutes the whole branch.
    for (const MixerGroup* g = this; g; g = g->Parent()) gain *= DecibelsToGain(g->volumeDb_);
    return gain;
}

std::shared_ptr<MixerGroup> Mixer::AddGroup(std::string name,
                                            const std::shared_ptr<MixerGroup>& parent) {
    if (FindGroup(name)) throw std::invalid_argument("mixer group \"" + name + "\" exists");
    if (parent && parent->owner_ != this) {
        throw std::invalid_argument("parent of mixer group \"" + name +
                                    "\" belongs to another mixer");
    }
    auto group = std::make_shared<MixerGroup>();
    group->name_ = std::move(name);
    group->parent_ = parent;
    group->owner_ = this;
    groups_.push_back(group);
    return group;
}

std::shared_ptr<MixerGroup> Mixer::FindGroup(std::string_view name) const {
    for (const auto& g : groups_) {
        if (g->name_ == name) return g;
    }
    return nullptr;
}

void Mixer::ExposeVolume(const MixerGroup& group, std::string param) {
    if (params_.contains(param)) {
        throw std::invalid_argument("mixer parameter \"" + param + "\" exists");
    }
    // The scan proves membership and also yields the non-const pointer that SetFloat needs.
    for (const auto& g : groups_) {
        if (g.get() == &group) {
            params_.emplace(std::move(param), g.get());
            return;
        }
    }
    throw std::invalid_argument("mixer group \"" + group.name_ + "\" belongs to another mixer");
}

bool Mixer::SetFloat(std::string_view param, float dB) {
    auto it = params_.find(param);
    if (it == params_.end()) return false;
    // Sounding voices pick this up at the next VoicePool::Update.
    it->second->volumeDb_ = dB;
    return true;
}

bool Mixer::GetFloat(std::string_view param, float* dB) const {
    auto it = params_.find(param);
    if (it == params_.end()) return false;
    *dB = it->second->volumeDb_;
    return true;
}

}  // namespace engine::audio
