/*
 * Counts late arrivals into a broken container and picks which container's score to report,
 * scanning the active components on each call; found stays false when there are none.
 */
#include "app/play/DeliveryTally.h"

#include "app/play/LevelEndDropletCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

void DeliveryTally::OnAreaEntered(engine::physics2d::Collider2D&) {
    ++delivered;
}

LevelScore LastDelivery(engine::Engine& engine) {
    LevelScore score;
    // Starts below the default order of 0, so an untouched tally still qualifies.
    std::int64_t latest = -1;
    for (DeliveryTally* t : engine.FindAllActive<DeliveryTally>()) {
        if (t->order <= latest) continue;
        latest = t->order;
        score = {t->delivered, t->target, true};
    }
    return score;
}

LevelScore CurrentStageCount(engine::Engine& engine) {
    LevelScore score;
    float top = 0;
    for (auto* c : engine.FindAllActive<LevelEndDropletCounter>()) {
        const float y = c->transform().Position().y;
        // The first counter is taken whatever its height, so stages below y = 0 work too.
        if (score.found && y <= top) continue;
        top = y;
        score = {c->count, c->max, true};
    }
    return score;
}
