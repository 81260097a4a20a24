#pragma once

#include <memory>
#include <string>

#include "platform/scene/AsyncOperation.h"

namespace platform {
class Scene;
}

/// A scene named in a scene change, with its load or unload operation.
struct LoadingData {
    /// Looks the scene up by name now (null when there is none).
    LoadingData(std::string sceneName, std::shared_ptr<platform::AsyncOperation> async);

    std::string m_sceneName;
    platform::Scene* m_scene = nullptr;
    std::shared_ptr<platform::AsyncOperation> m_async;
};
