/*
 * Maps a scene identifier to the name used for loading; an unlisted value 7 gives "7".
 */
#include "app/startup/QuarroScene.h"

std::string ToString(QuarroScene scene) {
    switch (scene) {
        case QuarroScene::None:
            return "None";
        case QuarroScene::Opening:
            return "Opening";
        case QuarroScene::Game:
            return "Game";
    }
    return std::to_string(static_cast<std::int32_t>(scene));
}
