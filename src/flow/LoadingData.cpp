#include "flow/LoadingData.h"

#include "platform/core/World.h"

LoadingData::LoadingData(std::string sceneName, std::shared_ptr<platform::AsyncOperation> async)
    : m_sceneName(std::move(sceneName)), m_async(std::move(async)) {
    m_scene = platform::World::Current().GetSceneByName(m_sceneName);
}
