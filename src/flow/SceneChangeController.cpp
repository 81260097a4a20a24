#include "flow/SceneChangeController.h"

#include <exception>
#include <memory>

#include "diagnostics/Debugger.h"
#include "flow/ChangeSceneLoading.h"
#include "flow/LoadingData.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

using BK::Debugger;
using platform::AsyncOperation;
using platform::Scene;
using platform::SceneManager;

namespace {
// A scene remembered by pointer may have been removed meanwhile; only a listed one counts.
bool IsListedAndLoaded(const platform::World& world, const Scene* scene) {
    for (int i = 0; i < world.SceneCount(); ++i)
        if (world.GetSceneAt(i) == scene)
            return scene->isLoaded();
    return false;
}
}  // namespace

void SceneChangeController::StartChange(std::vector<std::string> sceneNames) {
    StartRoutine(ChangeRoutine(std::move(sceneNames)));
}

void SceneChangeController::NoteFailure(const std::shared_ptr<AsyncOperation>& op) {
    if (!op || !op->failed() || m_loadFailed)
        return;
    // The scene manager has logged the load's error; remember it for whoever runs the game.
    m_loadFailed = true;
}

platform::Routine SceneChangeController::ChangeRoutine(std::vector<std::string> sceneNames) {
    platform::World& world = this->world();
    SceneManager& scenes = SceneManager::Of(world);
    ++m_running;
    struct Running {
        platform::Handle<SceneChangeController> self;
        ~Running() {
            if (SceneChangeController* c = self.GetEvenIfDestroying())
                --c->m_running;
        }
    } running{this};

    // 1. The loading scene comes up over what is open.
    Debugger::Log("[lom]开始切换场景");
    Debugger::Log("[lom]加载loading场景");
    std::shared_ptr<AsyncOperation> loadingOp = scenes.LoadSceneAsync(m_loadingSceneName);
    loadingOp->SetAllowSceneActivation(false);
    co_await platform::WaitUntil([this, &loadingOp] {
        Debugger::Log("LoadingScene:progress:{0},isDone:{1},allowSceneActivation:{2}", loadingOp->progress(),
                      loadingOp->isDone(), loadingOp->allowSceneActivation());
        NoteFailure(loadingOp);
        if (loadingOp->progress() >= 0.9f && !loadingOp->allowSceneActivation()) {
            loadingOp->SetAllowSceneActivation(true);
            return true;
        }
        return false;
    });

    // 2-3. Wait for it, make it active and find its screen.
    Scene* loadingScene = world.GetSceneByName(m_loadingSceneName);
    co_await platform::WaitUntil([&world, loadingScene] { return IsListedAndLoaded(world, loadingScene); });
    scenes.SetActiveScene(*loadingScene);
    platform::Handle<ChangeSceneLoading> loading;
    co_await platform::WaitUntil([&world, &loading] {
        loading = world.FindObjectOfType<ChangeSceneLoading>();
        return static_cast<bool>(loading);
    });

    // 4. The screen comes in.
    loading->StartIn();
    co_await platform::WaitUntil(
        [&loading] { return loading && loading->m_loadingSceneState == ELoadingSceneState::Stay; });

    // 5. Everything but the loading scene goes.
    Debugger::Log("[lom]卸载资源缓存");
    loading->SetSliderValue(0.1f);
    Debugger::Log("[lom]卸载当前场景,场景数量:{0}", scenes.sceneCount());
    std::vector<LoadingData> entries;
    for (int i = scenes.sceneCount() - 1; i >= 0; --i) {
        Scene* scene = scenes.GetSceneAt(i);
        if (scene && scene->name() != m_loadingSceneName)
            entries.emplace_back(scene->name(), scenes.UnloadSceneAsync(scene->name()));
    }
    co_await platform::WaitUntil([&entries] {
        for (const LoadingData& e : entries)
            if (!e.m_async->isDone())
                return false;
        return true;
    });

    // 6-7.
    if (loading)
        loading->SetSliderValue(0.2f);
    co_await platform::WaitForEndOfFrame();
    if (m_loadSceneMidAction) {
        try {
            m_loadSceneMidAction();
        } catch (const std::exception& e) {
            Debugger::LogError("[lom]加载场景中回调报错:{0}", e.what());
        }
        co_await platform::WaitForEndOfFrame();
    }

    // 8. The new scenes load, held back at 0.9.
    Debugger::Log("加载新场景:{0}", sceneNames.size());
    entries.clear();
    for (const std::string& name : sceneNames) {
        std::shared_ptr<AsyncOperation> op = scenes.LoadSceneAsync(name);
        op->SetAllowSceneActivation(false);
        entries.emplace_back(name, std::move(op));
    }
    co_await platform::WaitUntil([this, &entries] {
        for (const LoadingData& e : entries) {
            NoteFailure(e.m_async);
            if (e.m_async->progress() < 0.9f)
                return false;
        }
        return true;
    });

    // 9. All of them are activated together.
    Debugger::Log("[lom]准备完成场景加载");
    if (loading)
        loading->SetSliderValue(0.5f);
    for (LoadingData& e : entries)
        e.m_async->SetAllowSceneActivation(true);
    co_await platform::WaitUntil([&world, &entries] {
        for (const LoadingData& e : entries)
            if (!IsListedAndLoaded(world, e.m_scene))
                return false;
        return true;
    });

    // 10.
    if (!entries.empty() && entries.front().m_scene)
        scenes.SetActiveScene(*entries.front().m_scene);
    Debugger::Log("[lom]完成新场景加载:{0}", sceneNames.size());
    if (loading)
        loading->SetSliderValue(0.8f);
    co_await platform::WaitUntil(
        [&loading] { return loading && loading->m_loadingSceneState == ELoadingSceneState::Stay; });

    // 11. The screen runs out.
    loading->SetSliderValue(1.0f);
    loading->StartOut();
    if (m_loadSceneFinish) {
        try {
            m_loadSceneFinish();
        } catch (const std::exception& e) {
            Debugger::LogError("[lom]加载场景结束前,回调报错,{0}", e.what());
        }
        m_loadSceneFinish = nullptr;
    }
    if (m_asyncLoadSceneFinish) {
        std::function<platform::Routine()> make = std::move(m_asyncLoadSceneFinish);
        m_asyncLoadSceneFinish = nullptr;
        co_await make();
    }

    // 12-13.
    co_await platform::WaitUntil(
        [&loading] { return loading && loading->m_loadingSceneState == ELoadingSceneState::OutFinish; });
    Debugger::Log("[lom]卸载loading场景");
    std::shared_ptr<AsyncOperation> unloadOp = scenes.UnloadSceneAsync(m_loadingSceneName);
    co_await platform::WaitUntil([&unloadOp] {
        Debugger::Log("LoadingScene:progress:{0},isDone:{1}", unloadOp->progress(), unloadOp->isDone());
        return unloadOp->isDone();
    });

    // 14.
    Debugger::Log("[lom]切换场景完成");
    if (m_finish) {
        std::function<void()> finish = std::move(m_finish);
        m_finish = nullptr;
        try {
            finish();
        } catch (const std::exception& e) {
            Debugger::LogError("[lom]加载场景结束,回调报错,{0}", e.what());
        }
    }
}
