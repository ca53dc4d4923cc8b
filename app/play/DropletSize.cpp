#include "app/play/DropletSize.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics2d/Bodies2D.h"

void DropletSize::Wake() {
    circle_ = gameObject().GetComponent<engine::physics2d::CircleCollider2D>();
    if (circle_) authored_ = circle_->radius;
}

void DropletSize::Enabled() {
    if (!circle_) return;
    const float lo = std::min(MinScale, MaxScale), hi = std::max(MinScale, MaxScale);
    const float radius = authored_ * engine::Random::Range(lo, hi);
    // Listed before the collider, this runs before the collider makes its shape; otherwise
    // the shape is made anew.
    if (circle_->shape().IsNull())
        circle_->radius = radius;
    else
        circle_->SetRadius(radius);
}
