#include "app/play/LevelEndDropletCounter.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "app/play/Required.h"
#include "app/play/StickBlend.h"
#include "platform/core/Engine.h"
#include "platform/core/Shorthands.h"
#include "platform/core/Time.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/TextLabel.h"

void LevelEndDropletCounter::Start() {
    ShowCount();
}

void LevelEndDropletCounter::OnTriggerEnter(engine::physics2d::Collider2D&) {
    ++count;
    ShowCount();
}

void LevelEndDropletCounter::OnTriggerLeave(engine::physics2d::Collider2D&) {
    --count;
    ShowCount();
}

void LevelEndDropletCounter::ShowCount() {
    tmp->SetText(std::to_string(count) + "/" + std::to_string(max));
}

float LevelEndDropletCounter::TargetWeight() const {
    if (max < 1) throw std::logic_error("LevelEndDropletCounter.max must be at least 1");
    // Whole percent; the product in 64 bits so that no count can overflow it.
    return static_cast<float>(static_cast<std::int64_t>(count) * 100 / max);
}

void LevelEndDropletCounter::Update() {
    const float dt = std::clamp(engine::Time::deltaTime(), 0.0f, 1.0f);
    blendValue += (TargetWeight() - blendValue) * dt;
    ::StickBlend& bar = *StickBlend;
    // The bar takes its mesh on its own first frame: not a field the loader checks.
    Required(bar.BendMesh, "StickBlend.BendMesh").SetBlendShapeWeight(0, blendValue);
    if (count < max) return;
    bar.Break();
    engine::Destroy(&tmp->gameObject());
    engine::Destroy(this);
}
