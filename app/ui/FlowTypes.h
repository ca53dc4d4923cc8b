#pragma once
// Scene-file registration of the match and screen-flow components.

/// Registers "GameManager", "Level" (SecondCamPos), "SceneTransition"
/// (TransitionAnimation), "GameDataManager", "UIManager" (panels, buttons, icons, TutText),
/// "ButtonBase" (AudioType, AnimationObject, Enable, isPulse) and "HealthBarBehaviour"
/// (gradient, fill, outline, fillPower, outlinePower, HealthText) with the asset registry;
/// the clip event "AnimEvent" of SceneTransition; and the animatable panel properties
/// "Image.color" (.r .g .b .a), "Image.fillAmount", "Image.enabled", "Image.raycastTarget"
/// (both stepped), "Text.color" (.r .g .b .a) and "Text.enabled" (stepped). Call before
/// loading files that use them; repeated calls re-register the same.
void RegisterFlowTypes();
