#pragma once
// The words the scene's components and the GL backend both draw with: how a draw's depth is
// compared with the scene's, and the vector icons an image can show. Kept here, below both,
// so each names them without depending on the other.
namespace engine {

/// Depth comparison of a draw against the scene depth buffer; the values are the integers
/// scene files author.
enum class CompareFunction : int {
    Disabled = 0,  ///< no test and no depth write
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8,  ///< always passes: draws over nearer geometry
};

/// The vector icons an image can show in place of its rectangle.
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

}  // namespace engine
