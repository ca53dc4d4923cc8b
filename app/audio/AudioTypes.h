#pragma once
// Scene-file registration of the game's audio components.

/// Registers "AudioManager" (AllAudioTypes, Mixer, EffectsMixer, BackgroundMixer,
/// MusicMaxVolume, EffectsMaxVolume) and "AudioGroups" (Source, BreakBrick, Positive), and
/// the engine's audio components they use. Idempotent.
void RegisterAudioGameTypes();
