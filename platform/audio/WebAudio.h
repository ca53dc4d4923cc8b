#pragma once
// Browser build only. Browsers keep a page's sound off until the user touches the page;
// OpenAL's audio context starts suspended and must be resumed from inside such a gesture.

namespace engine::audio {

/// Resumes the OpenAL contexts on every tap, click or key press from now on (a phone may
/// suspend them again while the page is away). Call once, after audio::Init.
void ResumeAudioOnGesture();

}  // namespace engine::audio
