#include "flow/SetupGame.h"

#include "diagnostics/Debugger.h"
#include "flow/GameLevelManager.h"
#include "platform/core/World.h"
#include "services/AdBackEnd.h"
#include "services/Advertising.h"
#include "services/AnalyticsSDKManager.h"

namespace {
struct SetupGameState {
    platform::Handle<platform::GameObject> m_gameObj;
};
}  // namespace

platform::GameObject* SetupGame::gameObj() {
    return platform::World::Current().State<SetupGameState>().m_gameObj.Get();
}

void SetupGame::Start() {
    platform::World& world = this->world();
    platform::GameObject* app = world.Find(m_gameObjName);
    world.State<SetupGameState>().m_gameObj = app;
    if (!app) {
        BK::Debugger::LogError("[Brelka] Game Obj {0} is not exist! Exit this game", m_gameObjName);
        return;
    }
    world.DontDestroyOnLoad(app);
    world.application().SetTargetFrameRate(kFrameRate);
    if (AnalyticsSDKManager* analytics = AnalyticsSDKManager::Instance()) {
        analytics->SetAccount("", "", "Brelka", "None");
        analytics->GameStart();
    }
    if (Advertising* ads = Advertising::Instance())
        ads->Init();
    AdBackEnd::Install();
    if (GameLevelManager* levels = GameLevelManager::Instance())
        levels->LoadCurrentLevel();
}
