/*
 * Lets the injector fill in the level's GameManager pointer.
 */
#include "app/startup/Level.h"

#include "app/startup/GameManager.h"

void Level::InjectFields(engine::Injector& in) {
    in.Into(GameManager);
}
