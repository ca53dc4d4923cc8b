#include "tests/gamerender/GameRun.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/App.h"
#include "app/play/FluidEmitter.h"
#include "app/play/LevelEndDropletCounter.h"
#include "app/startup/GameManager.h"
#include "app/ui/UIManager.h"
#include "platform/core/Error.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Shorthands.h"
#include "platform/core/Transform.h"
#include "platform/display/RenderSystem.h"
#include "platform/display/SceneRenderer.h"
#include "platform/graphics/Graphics.h"
#include "platform/physics2d/Bodies2D.h"
#include "platform/ui/Ui.h"
#include "tests/support/KeepLibraries.h"

namespace gamerender_test {
namespace {

namespace gfx = engine::graphics;
namespace fs = std::filesystem;
using engine::render::Image;

constexpr int kWidth = 270;
constexpr int kHeight = 480;
constexpr long long kFrameLimit = 3600;      // a minute of game time at 60 frames a second
constexpr long long kFramesAfterStart = 45;  // the start panel's fade is long over by then
constexpr int kWinFramesWatched = 40;        // the card's pop-in tween ends within this
const glm::vec4 kLabelFill = engine::render::Hex(0xFFFFFF);
const glm::vec4 kLabelOutline = engine::render::Hex(0x1D3557);

PixelBox Clip(PixelBox b) {
    b.x0 = std::clamp(b.x0, 0, kWidth);
    b.x1 = std::clamp(b.x1, 0, kWidth);
    b.y0 = std::clamp(b.y0, 0, kHeight);
    b.y1 = std::clamp(b.y1, 0, kHeight);
    return b;
}

/// A panel element's box (screen rects have a bottom-left origin).
PixelBox BoxOf(const engine::ui::UIRect& rect) {
    const engine::ui::Rect r = rect.ScreenRect();
    return Clip({static_cast<int>(r.min.x), kHeight - static_cast<int>(r.max().y),
                 static_cast<int>(r.max().x), kHeight - static_cast<int>(r.min.y)});
}

/// The box a world box covers on screen (flat content at z near 0).
PixelBox BoxOf(const gfx::Camera& camera, const gfx::Bounds& bounds) {
    const engine::Vec2 screen(kWidth, kHeight);
    const engine::Vec3 a = camera.WorldToScreenPoint(bounds.min(), screen);
    const engine::Vec3 b = camera.WorldToScreenPoint(bounds.max(), screen);
    return Clip({static_cast<int>(std::min(a.x, b.x)),
                 kHeight - static_cast<int>(std::max(a.y, b.y)),
                 static_cast<int>(std::max(a.x, b.x)) + 1,
                 kHeight - static_cast<int>(std::min(a.y, b.y)) + 1});
}

bool NearColor(const std::uint8_t* px, glm::vec4 color, int tolerance) {
    for (int c = 0; c < 3; ++c)
        if (std::abs(px[c] - static_cast<int>(color[c] * 255.0f + 0.5f)) > tolerance) return false;
    return true;
}

engine::GameObject* Named(const char* name) {
    for (engine::ui::UIRect* r : engine::Engine::Current().FindAllActive<engine::ui::UIRect>(true))
        if (r->gameObject().name() == name) return &r->gameObject();
    return nullptr;
}

/// Droplets alive in the scene.
std::vector<const gfx::Renderer*> Droplets() {
    std::vector<const gfx::Renderer*> out;
    for (const gfx::Renderer* r : gfx::ActiveRenderers(engine::Engine::Current()))
        if (engine::display::IsLiquid(*r)) out.push_back(r);
    return out;
}

class Recorder {
  public:
    explicit Recorder(GameRun& run) : run_(run) {}

    /// Looks at one drawn frame; false once everything is gathered.
    bool Observe(engine::Engine& engine, const Image& image) {
        if (engine.GetActiveScene() && engine.GetActiveScene()->name() == "Opening") {
            Opening(image);
            return true;
        }
        if (!engine.GetActiveScene() || engine.GetActiveScene()->name() != "Game") return true;
        GameManager* game = engine::FindActive<GameManager>();
        UIManager* ui = engine::FindActive<UIManager>();
        if (!game || !ui) return true;
        if (firstGame_ == 0) firstGame_ = game->Id();
        if (game->Id() != firstGame_) return false;  // the next level: the first one is over

        if (ui->WinUI && ui->WinUI->activeInHierarchy()) {
            run_.winPanelShown = true;
            run_.winCardCoverage = std::max(run_.winCardCoverage, WinCardCoverage(image));
            if (++winFrames_ >= kWinFramesWatched) return false;
        }
        // The container and its counter go once the bar breaks.
        LevelEndDropletCounter* counter = engine::FindActive<LevelEndDropletCounter>();
        FluidEmitter* spout = engine::FindActive<FluidEmitter>();
        const gfx::Camera* camera = gfx::Camera::main();
        if (!counter || !counter->tmp || !spout || !camera) return true;

        if (run_.firstGameFrame.rgba.empty()) FirstFrame(*ui, *counter, *spout, *camera, image);
        if (game->isStarted && ++framesStarted_ == kFramesAfterStart) run_.afterStartFrame = image;
        if (game->isStarted && !game->GameEnd) Pouring(image);
        SampleLabel(*counter, *camera, image);
        return true;
    }

    /// Counts what needed the droplets' colour on the frames kept before it was known.
    void Finish() {
        if (!run_.firstGameFrame.rgba.empty() && run_.liquidColor.w > 0)
            run_.liquidPixelsBeforePress =
                CountNear(run_.firstGameFrame, run_.pourBand, run_.liquidColor, kLiquidTolerance);
    }

  private:
    static constexpr int kLiquidTolerance = 24;  // the surface pass shades the edge

    void Opening(const Image& image) {
        if (++run_.openingFrames > 1) {
            // Blank: every pixel the colour of the first one.
            const std::uint8_t* first = image.rgba.data();
            bool flat = true;
            for (std::size_t p = 0; flat && p < image.rgba.size(); p += 4)
                for (int c = 0; c < 3; ++c)
                    if (std::abs(image.rgba[p + c] - first[c]) > 2) flat = false;
            run_.blankOpeningFrames += flat;
        }
        if (engine::GameObject* title = Named("Title")) {
            const PixelBox box = BoxOf(*title->GetComponent<engine::ui::UIRect>());
            if (box.Area() > 0)
                run_.titleInk = static_cast<double>(CountNear(image, box, kLabelFill, 16) +
                                                    CountNear(image, box, kLabelOutline, 16)) /
                                box.Area();
        }
    }

    void FirstFrame(const UIManager& ui, const LevelEndDropletCounter& counter,
                    const FluidEmitter& spout, const gfx::Camera& camera, const Image& image) {
        run_.firstGameFrame = image;
        run_.startPanelActiveOnFirstFrame = ui.StartUI && ui.StartUI->activeInHierarchy();
        if (engine::GameObject* tap = Named("TapToPlay"))
            run_.tapToPlay = BoxOf(*tap->GetComponent<engine::ui::UIRect>());
        if (engine::GameObject* card = Named("WinCard")) {
            run_.winCard = BoxOf(*card->GetComponent<engine::ui::UIRect>());
            cardColor_ = card->GetComponent<engine::ui::Image>()->color;
        }
        // Rows from the spout down to the glass's rim, the whole width: the stream in the air,
        // not the water the glass holds (drawn through the glass, in another tint).
        const engine::Vec2 screen(kWidth, kHeight);
        spoutY_ = spout.transform().Position().y;
        glassTopY_ = counter.transform().Parent()->Position().y;
        if (auto* area = counter.gameObject().GetComponent<engine::physics2d::Collider2D>())
            glassTopY_ = area->bounds().upper.y;
        const float top = camera.WorldToScreenPoint(spout.transform().Position(), screen).y;
        const float bottom = camera.WorldToScreenPoint(engine::Vec3(0, glassTopY_, 0), screen).y;
        run_.pourBand =
            Clip({0, kHeight - static_cast<int>(top), kWidth, kHeight - static_cast<int>(bottom)});
        run_.winCardCoverageBefore = WinCardCoverage(image);
    }

    void Pouring(const Image& image) {
        const std::vector<const gfx::Renderer*> droplets = Droplets();
        if (droplets.empty()) return;
        run_.liquidColor = droplets.front()->DrawColor();
        const int liquid = CountNear(image, run_.pourBand, run_.liquidColor, kLiquidTolerance);
        if (liquid > run_.mostLiquidPixels) {
            run_.mostLiquidPixels = liquid;
            run_.dropletsOnThatFrame = 0;
            for (const gfx::Renderer* d : droplets) {
                const float y = d->bounds().center.y;
                run_.dropletsOnThatFrame += y > glassTopY_ && y < spoutY_;
            }
        }
    }

    void SampleLabel(const LevelEndDropletCounter& counter, const gfx::Camera& camera,
                     const Image& image) {
        const gfx::TextLabel& label = *counter.tmp;
        if (run_.labels.empty()) {
            // One box for every sample, wide enough for longer counts than the first.
            gfx::Bounds bounds = label.bounds();
            // Not higher than the glyphs: the glass's white rim runs just above the label.
            bounds.extents.x = 1.5f * bounds.extents.x + 0.3f;
            labelBox_ = BoxOf(camera, bounds);
        }
        // Strict colours: the label's flat fill and outline, not the blends at glyph edges
        // nor the liquid's rim and highlight that may show between the glyphs.
        std::vector<bool> ink;
        for (int y = labelBox_.y0; y < labelBox_.y1; ++y)
            for (int x = labelBox_.x0; x < labelBox_.x1; ++x) {
                const std::uint8_t* px =
                    &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
                ink.push_back(NearColor(px, kLabelFill, 10) || NearColor(px, kLabelOutline, 10));
            }
        if (!run_.labels.empty() && run_.labels.back().text == label.text) {
            run_.labels.back().lastInk = std::move(ink);
            return;
        }
        for (const LabelSample& s : run_.labels)
            if (s.text == label.text) return;  // a count that went back: already sampled
        run_.labels.push_back({label.text, ink, ink, labelBox_});
    }

    double WinCardCoverage(const Image& image) const {
        if (run_.winCard.Area() <= 0) return 0;
        return static_cast<double>(CountNear(image, run_.winCard, cardColor_, 6)) /
               run_.winCard.Area();
    }

    GameRun& run_;
    glm::vec4 cardColor_{1.0f};
    PixelBox labelBox_;
    int firstGame_ = 0;  // instance id of the first game scene's manager
    long long framesStarted_ = 0;
    float spoutY_ = 0, glassTopY_ = 0;  // world heights of the pour band
    int winFrames_ = 0;
};

GameRun Play() {
    GameRun run;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    droplets::Options options;
    options.dataDir = fs::temp_directory_path() / ("gamerender-" + std::to_string(::getpid()));
    fs::remove_all(options.dataDir);
    fs::create_directories(options.dataDir);
    options.assetsDir = DROPLETS_SOURCE_ASSETS;
    options.fixedDt = 1.0 / 60.0;
    options.autoplay = true;
    options.seed = 7;
    options.windowWidth = kWidth;
    options.windowHeight = kHeight;
    // Torn down, window and renderer with it, once the run is recorded: LeakSanitizer sees
    // what the whole game leaves behind.
    const auto kept = std::make_unique<droplets::App>(options);
    droplets::App* app = kept.get();
    struct BeforeTheAppGoes {  // which takes the GL driver down with it
        ~BeforeTheAppGoes() { test_support::KeepLoadedLibrariesMapped(); }
    } pin;
    try {
        app->Start();
    } catch (const engine::FatalError& e) {
        run.skipReason = e.what();
        return run;
    }
    auto* draw = app->engine().GetSystem<engine::display::RenderSystem>();
    if (!draw) {
        run.failure = "the game has no render system";
        return run;
    }
    Recorder recorder(run);
    while (app->frame() < kFrameLimit && app->Step()) {
        const Image image = draw->renderer().ReadPixels();
        if (image.width != kWidth || image.height != kHeight) {
            run.failure = "frame of " + std::to_string(image.width) + "x" +
                          std::to_string(image.height) + " pixels";
            break;
        }
        if (!recorder.Observe(app->engine(), image)) break;
    }
    recorder.Finish();
    run.frames = app->frame();
    if (run.firstGameFrame.rgba.empty() && run.failure.empty())
        run.failure = "the game scene never came up";
    fs::remove_all(options.dataDir);
    return run;
}

}  // namespace

const GameRun& TheRun() {
    static const GameRun run = Play();
    return run;
}

int CountNear(const Image& image, const PixelBox& box, glm::vec4 color, int tolerance) {
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            n += NearColor(&image.rgba[(static_cast<size_t>(y) * image.width + x) * 4], color,
                           tolerance);
    return n;
}

}  // namespace gamerender_test
