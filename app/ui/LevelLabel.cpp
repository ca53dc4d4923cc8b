#include "app/ui/LevelLabel.h"

#include <string>

#include "app/data/UserDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Ui.h"

void LevelLabel::InjectFields(engine::Injector& in) {
    in.Into(UserDataManager);
}

void LevelLabel::Start() {
    auto* text = gameObject().GetComponent<engine::ui::Text>();
    if (!text || !UserDataManager || !UserDataManager->UserData.Progress) return;
    text->text = "LEVEL " + std::to_string(UserDataManager->UserData.Progress->Level);
}
