#include "app/play/LevelEndDropletCounter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/play/DeliveryTally.h"
#include "app/play/Required.h"
#include "app/play/StickBlend.h"
#include "app/play/StillWater.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Shorthands.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/TextLabel.h"
#include "platform/tween/ObjectTweens.h"

void LevelEndDropletCounter::Start() {
    water_ = gameObject().GetComponent<::StillWater>();
    if (!water_) water_ = gameObject().AddComponent<::StillWater>();
    water_->Bar = StickBlend;
    water_->onLeave = [this] {
        --count;
        ShowCount();
    };
    ShowCount();
}

void LevelEndDropletCounter::OnAreaEntered(engine::physics2d::Collider2D&) {
    ++count;
    ShowCount();
}

void LevelEndDropletCounter::OnAreaLeft(engine::physics2d::Collider2D& other) {
    // Joining the still water takes a droplet's body away, not the droplet.
    if (water_ && water_->Holds(other.gameObject())) return;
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
    const float dt = std::clamp(engine::Time::delta(), 0.0f, 1.0f);
    blendValue += (TargetWeight() - blendValue) * dt;
    ::StickBlend& bar = *StickBlend;
    // The bar takes its mesh on its own first frame: not a field the loader checks.
    Required(bar.BendMesh, "StickBlend.BendMesh").SetShapeWeight(0, blendValue);
    if (count < max) return;
    if (water_) water_->Release();
    bar.Break();
    PopFullCount();
    auto* tally = gameObject().AddComponent<DeliveryTally>();
    tally->delivered = count;
    tally->target = max;
    tally->order = engine::Time::frameCount();
    engine::Destroy(&tmp->gameObject());
    engine::Destroy(this);
}

void LevelEndDropletCounter::PopFullCount() {
    engine::GameObject& label = tmp->gameObject();
    ShowCount();
    // Beside the label, placed as it is: it stands where the label stood, but nearer the
    // camera along the line of sight (the same place on screen), in front of the break's
    // burst.
    engine::GameObject* copy = engine::Instantiate(&label, label.transform().Parent(), false);
    copy->SetName("FullCount");
    if (const engine::graphics::Camera* camera = engine::graphics::Camera::main()) {
        const engine::Vec3 eye = camera->transform().Position();
        const engine::Vec3 at = copy->transform().Position();
        const float depth = std::abs(at.z - eye.z);
        if (depth > 2 * kFullCountFront)
            copy->transform().SetPosition(eye + (at - eye) * (1 - kFullCountFront / depth));
    }
    auto* text = copy->GetComponent<engine::graphics::TextLabel>();
    engine::tween::PunchScale(copy, engine::Vec3(0.6f), 0.6f, 2, 0.4f);
    // Held for most of its time, then faded out, outline and all.
    const float fill = text->color.w, outline = text->outlineColor.w;
    auto fade = std::make_shared<float>(1.0f);
    engine::tween::FloatTo([fade] { return *fade; },
                           [fade, text, fill, outline](float f) {
                               *fade = f;
                               text->color.w = fill * f;
                               text->outlineColor.w = outline * f;
                           },
                           0.0f, kFullCountSeconds * 0.35f, *text)
        .SetDelay(kFullCountSeconds * 0.6f);
    engine::Destroy(copy, kFullCountSeconds);
}
