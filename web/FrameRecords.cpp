/*
 * Once a frame, gathers figures from the current engine into one record and stores it in a fixed
 * ring, overwriting the oldest when full. A reader passes the last index it saw and gets copies of
 * the newer records still held. The ring, count and switch are plain globals without locking, so
 * noting and reading belong on one thread.
 */
#include "web/FrameRecords.h"

#include <emscripten/heap.h>

#include <algorithm>
#include <array>

#include "app/RunStats.h"
#include "app/ui/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/display/RenderSystem.h"
#include "platform/physics2d/Bodies2D.h"
#include "tools/common/AliveDroplets.h"

namespace web {
namespace {

// About two minutes of frames at the slowest rate headless browsers draw: a reader polling
// every second or so never misses one.
constexpr std::size_t kRing = 4096;
std::array<FrameRecord, kRing> ring;
// Also the newest record's index; turning recording off and on keeps it, so indices stay
// consecutive.
std::int64_t recorded = 0;
bool recording = false;

bool Shown(const engine::GameObject* panel) {
    return panel && panel->activeInHierarchy();
}

int EndPanel(engine::Engine& engine) {
    const UIManager* ui = engine.FindActive<UIManager>();
    if (!ui) return 0;
    return Shown(ui->WinUI) ? 1 : Shown(ui->LooseUI) ? 2 : 0;
}

}  // namespace

void RecordFrames(bool on) {
    recording = on;
}

bool RecordingFrames() {
    return recording;
}

void NoteFrameRecord(double workMs) {
    if (!recording || !engine::Engine::HasCurrent()) return;
    engine::Engine& engine = engine::Engine::Current();
    FrameRecord r;
    r.index = ++recorded;
    r.workMs = workMs;
    const engine::FrameTime& time = engine.time();
    r.steps = time.fixedStepsThisFrame;
    r.stepsMs = 1e3 * time.fixedStepsSeconds;
    // Without a render system the drawing figures stay at their zero defaults.
    if (auto* display = engine.GetSystem<engine::display::RenderSystem>()) {
        r.drawMs = display->SceneStatistics().recordMs;
        r.submitMs = display->renderer().Stats().submitMs;
        r.uploadBytes = static_cast<double>(display->renderer().Stats().uploadBytes);
    }
    r.alive = droplets::AliveDroplets(engine);
    if (auto* physics = engine.GetSystem<engine::physics2d::Physics2DSystem>())
        r.bodies = physics->world().Stats().steppedBodies;
    r.wins = droplets::RunStats::Of(engine).wins;
    r.poured = droplets::RunStats::Of(engine).poured;
    r.panel = EndPanel(engine);
    r.heapBytes = static_cast<double>(emscripten_get_heap_size());
    // Index 4096 lands in slot 0, replacing nothing; 4097 replaces index 1. Reading relies on the
    // same modulo.
    ring[static_cast<std::size_t>(r.index) % kRing] = r;
}

std::vector<FrameRecord> FrameRecordsAfter(std::int64_t after) {
    std::vector<FrameRecord> out;
    // After 5000 records the ring holds 905 to 5000, as 5000 - 4096 + 1 = 905.
    const std::int64_t oldest = recorded > static_cast<std::int64_t>(kRing)
                                    ? recorded - static_cast<std::int64_t>(kRing) + 1
                                    : 1;
    // An `after` equal to the newest index gives an empty result.
    for (std::int64_t i = std::max(after + 1, oldest); i <= recorded; ++i)
        out.push_back(ring[static_cast<std::size_t>(i) % kRing]);
    return out;
}

}  // namespace web
