#include "platform/haptics/Vibration.h"

namespace engine::haptics {

VibrationPattern PatternFor(Pulse p) {
    // Phones' own light "tick" effects last about 10 ms; anything past ~40 ms reads as a
    // buzz rather than a tap.
    switch (p) {
        case Pulse::Selection:
            return {{8}, 1};
        case Pulse::LightImpact:
            return {{10}, 1};
        case Pulse::SoftImpact:
            return {{12}, 1};
        case Pulse::MediumImpact:
            return {{18}, 1};
        case Pulse::RigidImpact:
            return {{15}, 1};
        case Pulse::HeavyImpact:
            return {{28}, 1};
        case Pulse::Success:
            return {{14, 60, 22}, 3};
        case Pulse::Warning:
            return {{22, 80, 22}, 3};
        case Pulse::Failure:
            return {{35, 60, 35}, 3};
    }
    return {};
}

VibrationPattern PatternFor(Pattern p) {
    switch (p) {
        case Pattern::Break:
            // Two knocks a beat apart, the second harder: felt as a double, not a buzz.
            return {{40, 90, 60}, 3};
        case Pattern::Win:
            // Three quick rising taps, then a long one.
            return {{12, 50, 16, 50, 20, 70, 70}, 7};
    }
    return {};
}

}  // namespace engine::haptics
