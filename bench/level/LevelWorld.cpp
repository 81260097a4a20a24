#include "LevelWorld.h"

#include <cstdio>
#include <cstdlib>
#include <random>

#include "app/game/InstallGame.h"
#include "events/EEventType.h"
#include "events/EventManager.h"
#include "events/GameEvent.h"
#include "input/InputTouch.h"
#include "platform/scene/LoadError.h"
#include "platform/scene/SceneManager.h"

namespace bench_level {

using namespace platform;

LevelWorld::LevelWorld(const std::string& scene) {
    // Saves and the log go to a folder of their own, never into the user's.
    dataDir_ =
        std::filesystem::temp_directory_path() / ("brelka-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dataDir_);
    WorldOptions options;
    options.consoleEcho = false;
    options.dataDir = dataDir_;
    world_ = std::make_unique<World>(options);
    InstallGame(*world_);
    LoadError error;
    if (!SceneManager::Of(*world_).LoadScene(scene, &error)) {
        std::fprintf(stderr, "%s\n", error.ToString().c_str());
        std::exit(1);
    }
    // The stick exists before the first press, as the game's user interface makes it, so that
    // the press's first frame is read.
    InputTouch::Instance();
    world_->StepFrames(2);
}

LevelWorld::~LevelWorld() {
    world_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
}

void LevelWorld::StartPlay() {
    EventManager::Instance()->TriggerEvent(GameEvent(EEventType::Game_Playing));
}

}  // namespace bench_level
