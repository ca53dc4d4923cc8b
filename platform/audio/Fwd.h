#pragma once
// Names of the audio types, for headers that only hold pointers or references to them.
namespace engine::audio {

class AudioListener;
class AudioMixerGroup;
class AudioSource;
class AudioSystem;
class Clip;
class Device;
class Mixer;
class MixerGroup;
class Source;

}  // namespace engine::audio
