#pragma once
// The vector icons an image can show in place of its rectangle; the renderer draws them.
#include "platform/core/DrawTerms.h"

namespace engine::ui {

using engine::IconKind;

}  // namespace engine::ui
