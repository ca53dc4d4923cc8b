/*
 * Puts the saved level number plus an offset into an authored pattern and shows it on the object's
 * Text.
 */
#include "app/ui/LevelLabel.h"

#include <string>

#include "app/data/UserDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Ui.h"

void LevelLabel::Enabled() {
    Show();
}

void LevelLabel::Start() {
    Show();
}

void LevelLabel::Show() {
    auto* text = gameObject().GetComponent<engine::ui::Text>();
    if (!text || !UserDataManager || !UserDataManager->UserData.Progress) return;
    text->text = TextFor(UserDataManager->UserData.Progress->Level + LevelOffset);
}

std::string LevelLabel::TextFor(int level) const {
    std::string out = Format;
    const std::string number = std::to_string(level);
    // The search resumes behind the inserted number, so "{0}/{0}" with level 12 becomes "12/12".
    for (std::size_t at = out.find("{0}"); at != std::string::npos;
         at = out.find("{0}", at + number.size()))
        out.replace(at, 3, number);
    return out;
}
