/*
 * Describes the match-flow and panel components to the engine, so that scene files, animation
 * clips and the service container can reach their members by name. Field and OptionalField entries
 * are values a scene file sets, while Injected entries are left to the container. The animation
 * part gives clips access to image and text properties and to the transition's load point. A
 * quoted name is the link to the authored data: a C++ member can be renamed freely while its
 * string stays, but changing the string means changing the files that use it.
 */
#include "app/ui/FlowTypes.h"

#include "app/audio/AudioManager.h"
#include "app/data/GameDataManager.h"
#include "app/data/UserDataManager.h"
#include "app/startup/GameManager.h"
#include "app/startup/Level.h"
#include "app/startup/SceneTransition.h"
#include "app/ui/ButtonBase.h"
#include "app/ui/EndPanelScore.h"
#include "app/ui/HealthBarBehaviour.h"
#include "app/ui/LevelLabel.h"
#include "app/ui/UIManager.h"
#include "platform/anim/Anim.h"
#include "platform/assets/Registry.h"
#include "platform/ui/Ui.h"

namespace {

// Each property is a getter and setter pair that works on the component handed to it and captures
// nothing, so one registration serves every Image or Text.
void RegisterPanelAnimProperties() {
    using engine::Color;
    using engine::ui::Image;
    using engine::ui::Text;
    namespace anim = engine::anim;
    // Colours have their own registration call because the value is a whole Color, not a single
    // float.
    anim::RegisterAnimColor<Image>(
        "Image.color", [](const Image& i) { return i.color; },
        [](Image& i, const Color& c) { i.color = c; });
    // The clip's value is stored as it comes; no range is enforced here.
    anim::RegisterAnimProperty<Image>(
        "Image.fillAmount", [](const Image& i) { return i.fillAmount; },
        [](Image& i, float v) { i.fillAmount = v; });
    // On/off states travel as floats: the getter gives 1 or 0, and the setter turns on only above
    // one half, so 0.6 enables and exactly 0.5 disables. The change goes through SetEnabled, not a
    // plain member write as for the colour.
    anim::RegisterAnimProperty<Image>(
        "Image.enabled", [](const Image& i) { return i.enabled() ? 1.0f : 0.0f; },
        [](Image& i, float v) { i.SetEnabled(v > 0.5f); }, true);
    anim::RegisterAnimProperty<Image>(
        "Image.raycastTarget", [](const Image& i) { return i.raycastTarget ? 1.0f : 0.0f; },
        [](Image& i, float v) { i.raycastTarget = v > 0.5f; }, true);
    anim::RegisterAnimColor<Text>(
        "Text.color", [](const Text& t) { return t.color; },
        [](Text& t, const Color& c) { t.color = c; });
    anim::RegisterAnimProperty<Text>(
        "Text.enabled", [](const Text& t) { return t.enabled() ? 1.0f : 0.0f; },
        [](Text& t, float v) { t.SetEnabled(v > 0.5f); }, true);
}

}  // namespace

void RegisterFlowTypes() {
    namespace assets = engine::assets;
    RegisterPanelAnimProperties();
    // Connects the clip event of this name to the method that freezes the overlay and starts the
    // load. TranslateScene only sets the trigger, so without this link the transition would play
    // and no scene would load.
    engine::anim::RegisterAnimEvent<SceneTransition>("AnimEvent", &SceneTransition::AnimEvent);

    // Injected fields are filled by the service container, not read from files; they are
    // resolved in the order listed.
    assets::Register<GameManager>("GameManager")
        .Injected("UIManager", &GameManager::UIManager)
        // By scene-file type name, so the match owner does not link against the play folder;
        // a scene without steering (tools, the flow tests) still composes.
        .OptionalInjected("SwipeController", &GameManager::SwipeController, "SwipeController")
        .Injected("GameDataManager", &GameManager::GameDataManager);
    // The format and offset are authored per label, while the user data comes from the container.
    assets::Register<LevelLabel>("LevelLabel")
        .Field("Format", &LevelLabel::Format)
        .Field("LevelOffset", &LevelLabel::LevelOffset)
        .Injected("UserDataManager", &LevelLabel::UserDataManager);
    assets::Register<Level>("Level")
        .OptionalField("SecondCamPos", &Level::SecondCamPos)
        .Injected("GameManager", &Level::GameManager);
    assets::Register<SceneTransition>("SceneTransition")
        .Field("TransitionAnimation", &SceneTransition::TransitionAnimation);
    // GameDataManager and GameManager inject each other, as UIManager and GameManager do. No order
    // of filling can complete one before the other is begun, so none of them may count on its
    // partner being fully set up while fields are still being injected.
    assets::Register<Game::Managers::GameDataManager>("GameDataManager")
        .Injected("UserDataManager", &Game::Managers::GameDataManager::UserDataManager)
        .Injected("GameManager", &Game::Managers::GameDataManager::GameManager);
    // The panels, buttons and images belong to the scene and are named in its file; the game's
    // managers and the transition overlay come from the container.
    assets::Register<UIManager>("UIManager")
        .Field("LooseUI", &UIManager::LooseUI)
        .Field("WinUI", &UIManager::WinUI)
        .Field("InGameUI", &UIManager::InGameUI)
        .Field("StartUI", &UIManager::StartUI)
        .Field("SettingsUI", &UIManager::SettingsUI)
        .Field("NextButton", &UIManager::NextButton)
        .Field("RetryButton", &UIManager::RetryButton)
        .Field("RetryLevelEndButton", &UIManager::RetryLevelEndButton)
        .Field("SettingsButton", &UIManager::SettingsButton)
        .Field("CloseSettingsButton", &UIManager::CloseSettingsButton)
        .Field("VibrationButton", &UIManager::VibrationButton)
        .Field("VibrationImage_Open", &UIManager::VibrationImage_Open)
        .Field("VibrationImage_Closed", &UIManager::VibrationImage_Closed)
        .Field("SoundButton", &UIManager::SoundButton)
        .Field("SoundImage_Open", &UIManager::SoundImage_Open)
        .Field("SoundImage_Closed", &UIManager::SoundImage_Closed)
        .Field("TutText", &UIManager::TutText)
        .Injected("GameManager", &UIManager::GameManager)
        .Injected("UserDataManager", &UIManager::UserDataManager)
        .Injected("SceneTransition", &UIManager::SceneTransition);
    // The rest scale is not offered to files: Start sets it to 1, so an AnimationObject authored
    // at another scale still returns to 1 after a press. A button without an AudioManager clicks
    // silently.
    assets::Register<ButtonBase>("ButtonBase")
        .Field("AudioType", &ButtonBase::AudioType)
        .Field("AnimationObject", &ButtonBase::AnimationObject)
        .Field("Enable", &ButtonBase::Enable)
        .Field("isPulse", &ButtonBase::isPulse)
        .Injected("AudioManager", &ButtonBase::AudioManager);
    // Win and lose panels share this type, and Delivered selects which score is read. The stars
    // are optional because a lose panel may have none, and EndPanelScore checks each for null
    // before using it.
    assets::Register<EndPanelScore>("EndPanelScore")
        .Field("Count", &EndPanelScore::Count)
        .OptionalField("Star1", &EndPanelScore::Star1)
        .OptionalField("Star2", &EndPanelScore::Star2)
        .OptionalField("Star3", &EndPanelScore::Star3)
        .Field("Delivered", &EndPanelScore::Delivered)
        .Field("CountUpSeconds", &EndPanelScore::CountUpSeconds)
        .Field("TwoStars", &EndPanelScore::TwoStars)
        .Field("ThreeStars", &EndPanelScore::ThreeStars)
        .Field("LitColor", &EndPanelScore::LitColor)
        .Field("UnlitColor", &EndPanelScore::UnlitColor);
    assets::Register<HealthBarBehaviour>("HealthBarBehaviour")
        .Field("gradient", &HealthBarBehaviour::gradient)
        .Field("fill", &HealthBarBehaviour::fill)
        .Field("outline", &HealthBarBehaviour::outline)
        .Field("fillPower", &HealthBarBehaviour::fillPower)
        .Field("outlinePower", &HealthBarBehaviour::outlinePower)
        .Field("HealthText", &HealthBarBehaviour::HealthText);
}
