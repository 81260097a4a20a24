/*
 * Loads the start scene and turns a failure into a one-line message; cheats are set up only after
 * the scene has loaded.
 */
#include "app/game/BootGame.h"

#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "ui/Cheat.h"

bool BootGame(platform::World& world, std::string& error) {
    platform::LoadError loadError;
    if (!platform::SceneManager::Of(world).LoadScene("Start", &loadError)) {
        error = "the start scene cannot be loaded: " + loadError.message;
        return false;
    }
    Cheat::RuntimeInit();
    return true;
}
