#include "flow/FlowComponents.h"

#include <array>
#include <string>

#include "data/GameItemManager.h"
#include "events/EventManager.h"
#include "flow/ChangeSceneLoading.h"
#include "flow/GameController.h"
#include "flow/GameLevelManager.h"
#include "flow/GamePause.h"
#include "flow/SceneChangeController.h"
#include "flow/SceneEventRegister.h"
#include "flow/SetupGame.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "save/GameSaverApplication.h"

using platform::FieldVisitor;

namespace {
// The event keys by name ("Game_Win"); the names outlive every registry.
const std::array<platform::EnumName, 8>& EventTypeNames() {
    static const std::array<std::string, 8> texts = [] {
        std::array<std::string, 8> t;
        for (int i = 0; i < 8; ++i)
            t[static_cast<std::size_t>(i)] = ToString(static_cast<EEventType>(i));
        return t;
    }();
    static const std::array<platform::EnumName, 8> names = [] {
        std::array<platform::EnumName, 8> n{};
        for (int i = 0; i < 8; ++i)
            n[static_cast<std::size_t>(i)] = {texts[static_cast<std::size_t>(i)], i};
        return n;
    }();
    return names;
}
}  // namespace

void RegisterFlowComponents(platform::ComponentRegistry& registry) {
    registry.Register<SetupGame>();
    registry.Register<GameController>();
    registry.Register<GamePause>();
    registry.Register<GameLevelManager>(
        [](GameLevelManager& m, FieldVisitor& v) { platform::Field(v, "uiScene", m.m_uiScene); });
    registry.Register<SceneChangeController>([](SceneChangeController& c, FieldVisitor& v) {
        platform::Field(v, "loadingSceneName", c.m_loadingSceneName);
    });
    registry.Register<ChangeSceneLoading>(
        [](ChangeSceneLoading& c, FieldVisitor& v) { platform::Field(v, "loadSlider", c.m_loadSlider); });
    registry.Register<GameSaverApplication>();
    registry.Register<GameItemManager>();
    registry.Register<EventManager>([](EventManager& m, FieldVisitor& v) {
        platform::Field(v, "limitQueueProcesing", m.m_limitQueueProcesing);
        platform::Field(v, "queueProcessTime", m.m_queueProcessTime);
    });
    registry.Register<SceneEventRegister>("EventRegister", [](SceneEventRegister& r, FieldVisitor& v) {
        platform::EnumField(v, "registerType", r.registerType,
                            std::span<const platform::EnumName>(EventTypeNames()));
        platform::Field(v, "gameEvent", r.calls);
    });
}
