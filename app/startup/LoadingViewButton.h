#pragma once
// A panel button that loads a scene through the "Loading" scene with authored loading
// steps; each step shows its title on the LoadingView and takes a set time.
#include <string>
#include <vector>

#include "app/startup/QuarroScene.h"
#include "platform/assets/Codecs.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/ui/Ui.h"

namespace SceneUtils {
class SceneRequireMethod;
}

class LoadingViewButton : public engine::Component, public engine::ui::IPointerClickHandler {
  public:
    struct Step {
        std::string Title;
        int PercentageValue = 0;
        float Seconds = 0.5f;  ///< game time the step takes
        static void Reflect(engine::assets::StructFields<Step>& f) {
            f.Field("Title", &Step::Title)
                .Field("PercentageValue", &Step::PercentageValue)
                .Field("Seconds", &Step::Seconds);
        }
    };

    /// Authored: the scene loaded.
    QuarroScene Scene = QuarroScene::Game;
    /// Authored: the loading steps, in order; their percentages should add up to 50.
    std::vector<Step> Steps;

    /// Starts the load (once; later clicks are ignored).
    void OnPointerClick(const engine::ui::PointerEventData& e) override;

    /// Loads `scene` through "Loading" with `steps`, each showing its title on the view.
    static void Load(QuarroScene scene, const std::vector<Step>& steps);

  private:
    static engine::Routine RunStep(SceneUtils::SceneRequireMethod* step, float seconds);
    bool started_ = false;
};
