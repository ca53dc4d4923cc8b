// What the browser test reads of the running game, as a player would see it: the texts
// the screen shows, where its buttons are and where the steered body is.
// Module.dropletsProbe() returns
//   {"texts": ["LEVEL 3", ...], "buttons": {"SettingsButton": [x, y], ...},
//    "steered": [x, y] or null}
// texts of every active UI label; each active button's centre as fractions of the screen
// from its top-left corner; the steered body's world position in metres.
// While Module.dropletsRecordFrames(true) is on, Module.dropletsFrameRecords(after) returns
// the frames recorded since index `after`, oldest first:
//   [{"index": 7, "workMs": 2.1, "stepsMs": 1.4, "drawMs": 0.2, "submitMs": 0.3,
//     "steps": 3, "alive": 812, "bodies": 790,
//     "wins": 0, "poured": 640, "panel": 0, "heapBytes": 67108864}, ...]
// (web/FrameRecords.h says what each figure is).
#include <emscripten/emscripten.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "web/PageProbe.h"

#include "app/play/SwipeController.h"
#include "app/ui/ButtonBase.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"
#include "web/FrameRecords.h"

extern "C" EMSCRIPTEN_KEEPALIVE const char* droplets_probe() {
    static std::string out;
    nlohmann::json probe = {{"texts", nlohmann::json::array()},
                            {"buttons", nlohmann::json::object()},
                            {"steered", nullptr}};
    if (engine::Engine::HasCurrent()) {
        engine::Engine& engine = engine::Engine::Current();
        for (const engine::ui::Text* t : engine.FindAllActive<engine::ui::Text>())
            probe["texts"].push_back(t->text);
        const float w = static_cast<float>(engine::Screen::width());
        const float h = static_cast<float>(engine::Screen::height());
        for (const ButtonBase* b : engine.FindAllActive<ButtonBase>()) {
            const auto* rect = b->gameObject().GetComponent<engine::ui::UIRect>();
            if (!rect || w <= 0 || h <= 0) continue;
            const engine::Vec2 c = rect->ScreenRect().center();
            probe["buttons"][b->gameObject().name()] = {c.x / w, 1.0f - c.y / h};
        }
        if (const SwipeController* swipe = engine.FindActive<SwipeController>();
            swipe && swipe->ControllingObject) {
            const engine::Vec3 p = swipe->ControllingObject->transform().Position();
            probe["steered"] = {p.x, p.y};
        }
    }
    out = probe.dump();
    return out.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void droplets_record_frames(int on) {
    web::RecordFrames(on != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* droplets_frame_records(double after) {
    static std::string out;
    nlohmann::json records = nlohmann::json::array();
    for (const web::FrameRecord& r : web::FrameRecordsAfter(static_cast<std::int64_t>(after)))
        records.push_back({{"index", r.index},
                           {"workMs", r.workMs},
                           {"stepsMs", r.stepsMs},
                           {"drawMs", r.drawMs},
                           {"submitMs", r.submitMs},
                           {"uploadBytes", r.uploadBytes},
                           {"steps", r.steps},
                           {"alive", r.alive},
                           {"bodies", r.bodies},
                           {"wins", r.wins},
                           {"poured", r.poured},
                           {"panel", r.panel},
                           {"heapBytes", r.heapBytes}});
    out = records.dump();
    return out.c_str();
}

// clang-format off
EM_JS(void, InstallProbe, (), {
    Module.dropletsProbe = function() { return JSON.parse(UTF8ToString(_droplets_probe())); };
    Module.dropletsRecordFrames = function(on) { _droplets_record_frames(on ? 1 : 0); };
    Module.dropletsFrameRecords = function(after) {
        return JSON.parse(UTF8ToString(_droplets_frame_records(after || 0)));
    };
});
// clang-format on

void InstallPageProbe() {
    InstallProbe();
}
