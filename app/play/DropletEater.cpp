/*
 * Destroys droplets on contact and counts them, comparing against the layer slot that Wake looks
 * up once.
 */
#include "app/play/DropletEater.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Shorthands.h"

void DropletEater::Wake() {
    dropletLayer_ = engine::Layers::SlotOf(engine(), "Droplet");
}

void DropletEater::OnAreaEntered(engine::physics2d::Collider2D& other) {
    engine::GameObject& entering = other.gameObject();
    // A droplet already marked destroyed is skipped, so it can't be counted twice.
    if (entering.layer() != dropletLayer_ || entering.IsDestroyed()) return;
    ++eaten;
    engine::Destroy(&entering);
}
