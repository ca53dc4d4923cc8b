#pragma once
// A colour gradient: colour keys (RGBA, alpha included) at times 0..1, blended linearly.
// Files author it as {"colorKeys": [{"color": "#e53935", "time": 0},
//                                   {"color": "#43a047", "time": 1}]}.
#include <vector>

#include "platform/assets/Codecs.h"
#include "platform/core/Math.h"

namespace Game::Ui {

struct GradientColorKey {
    engine::Color color{1, 1, 1, 1};
    float time = 0;  ///< 0..1

    static void Reflect(engine::assets::StructFields<GradientColorKey>& f) {
        f.Field("color", &GradientColorKey::color).Field("time", &GradientColorKey::time);
    }
};

struct Gradient {
    /// In time order.
    std::vector<GradientColorKey> colorKeys;

    /// The colour at `t`: the first key's colour up to its time, the last key's from its
    /// time on, linear between neighbours; white without keys.
    engine::Color Evaluate(float t) const {
        if (colorKeys.empty()) return engine::Color(1, 1, 1, 1);
        if (t <= colorKeys.front().time) return colorKeys.front().color;
        for (std::size_t i = 1; i < colorKeys.size(); ++i) {
            const GradientColorKey& a = colorKeys[i - 1];
            const GradientColorKey& b = colorKeys[i];
            if (t > b.time) continue;
            const float span = b.time - a.time;
            const float u = span > 0 ? (t - a.time) / span : 1.0f;
            return a.color + (b.color - a.color) * u;
        }
        return colorKeys.back().color;
    }

    static void Reflect(engine::assets::StructFields<Gradient>& f) {
        f.Field("colorKeys", &Gradient::colorKeys);
    }
};

}  // namespace Game::Ui
