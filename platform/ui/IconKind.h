#pragma once
// The vector icons an image can show in place of its rectangle; a renderer draws them.

namespace engine::ui {

enum class IconKind {
    None,
    SpeakerOn,
    SpeakerOff,
    VibrationOn,
    VibrationOff,
    Gear,
    Retry,
    Next,
    TapHand,
    Star
};

}  // namespace engine::ui
