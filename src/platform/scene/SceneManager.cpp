#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/World.h"
#include "platform/scene/DocumentBuilder.h"
#include "platform/scene/DocumentError.h"
#include "platform/scene/JsonDocument.h"
#include "platform/scene/JsonFieldReader.h"

namespace platform {

struct SceneManager::Job {
    enum class Kind { Load, Unload };
    enum class Stage { Read, Build, Ready };
    Kind kind = Kind::Load;
    Stage stage = Stage::Read;
    bool finished = false;
    std::shared_ptr<AsyncOperation> op;
    Scene* scene = nullptr;
    std::string file;
    nlohmann::ordered_json document;
    std::unique_ptr<DocumentBuilder> builder;
};

namespace {

// Reads a scene document and readies a builder for its objects; throws DocumentError.
std::unique_ptr<DocumentBuilder> ReadScene(World& world, Scene& scene, const std::string& file,
                                           nlohmann::ordered_json& document) {
    auto text = world.resources().LoadText(file);
    if (!text)
        throw DocumentError(LoadError{file, "", "", "the scene's document cannot be read"});
    document = ParseDocument(*text, file);
    if (!document.is_object())
        throw DocumentError(LoadError{file, "", "", "expected a record, found " + JsonKind(document)});
    bool skipBrokenReferences = false;
    for (auto it = document.begin(); it != document.end(); ++it) {
        if (it.key() == "brokenReferences") {
            if (!it.value().is_string() || (it.value() != "skip" && it.value() != "fail"))
                throw DocumentError(LoadError{file, "", it.key(), "expected \"skip\" or \"fail\""});
            skipBrokenReferences = it.value() == "skip";
        } else if (it.key() != "objects") {
            throw DocumentError(LoadError{file, "", it.key(), "unknown field"});
        }
    }
    auto builder = std::make_unique<DocumentBuilder>(world, file, scene, nullptr, false);
    builder->SetSkipBrokenReferences(skipBrokenReferences);
    static const nlohmann::ordered_json kNoObjects = nlohmann::ordered_json::array();
    auto objects = document.find("objects");
    builder->Prepare(objects == document.end() ? kNoObjects : *objects, "objects");
    return builder;
}

}  // namespace

SceneManager::SceneManager(World& world) : world_(world) {}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Of(World& world) {
    if (auto* s = world.GetSystem<SceneManager>())
        return *s;
    return world.AddSystem<SceneManager>(world);
}

std::string SceneManager::ScenePath(std::string_view name) const {
    if (auto it = paths_.find(std::string(name)); it != paths_.end())
        return it->second;
    return "scenes/" + std::string(name) + ".scene.json";
}

void SceneManager::SetScenePath(std::string name, std::string path) {
    paths_[std::move(name)] = std::move(path);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>(std::string(name));
    std::string file = ScenePath(name);
    if (!world_.resources().Resolve(file)) {
        LoadError e{file, "", "", "no scene is named '" + std::string(name) + "'"};
        world_.console().LogError(e.ToString());
        op->Fail(std::move(e));
        return op;
    }
    auto job = std::make_unique<Job>();
    job->kind = Job::Kind::Load;
    job->op = op;
    job->file = std::move(file);
    job->scene = &world_.BeginSceneLoad(std::string(name));
    jobs_.push_back(std::move(job));
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>(std::string(name));
    Scene* target = nullptr;
    for (int i = 0; i < world_.SceneCount() && !target; ++i) {
        Scene* s = world_.GetSceneAt(i);
        if (s->name() != name)
            continue;
        bool already = std::any_of(jobs_.begin(), jobs_.end(), [s](auto& j) {
            return !j->finished && j->kind == Job::Kind::Unload && j->scene == s;
        });
        if (!already)
            target = s;
    }
    if (!target) {
        LoadError e{ScenePath(name), "", "",
                    "cannot unload '" + std::string(name) + "': no such scene is open"};
        world_.console().LogError(e.ToString());
        op->Fail(std::move(e));
        return op;
    }
    // A load still building this scene stops here.
    for (auto& j : jobs_)
        if (!j->finished && j->kind == Job::Kind::Load && j->scene == target) {
            if (j->builder)
                j->builder->Abort();
            Fail(*j, LoadError{j->file, "", "", "the scene was unloaded before it finished loading"});
        }
    auto job = std::make_unique<Job>();
    job->kind = Job::Kind::Unload;
    job->op = op;
    job->scene = target;
    jobs_.push_back(std::move(job));
    return op;
}

Scene* SceneManager::LoadScene(std::string_view name, LoadError* error) {
    std::string file = ScenePath(name);
    Scene* scene = nullptr;
    std::unique_ptr<DocumentBuilder> builder;
    try {
        if (!world_.resources().Resolve(file))
            throw DocumentError(LoadError{file, "", "", "no scene is named '" + std::string(name) + "'"});
        scene = &world_.BeginSceneLoad(std::string(name));
        nlohmann::ordered_json document;
        builder = ReadScene(world_, *scene, file, document);
        builder->Build(std::numeric_limits<std::size_t>::max());
        builder->ResolveReferences();
    } catch (const DocumentError& e) {
        if (builder)
            builder->Abort();
        if (scene)
            world_.UnloadSceneImmediate(*scene);
        world_.console().LogError(e.error().ToString());
        if (error)
            *error = e.error();
        return nullptr;
    }
    world_.ActivateScene(*scene);
    return scene;
}

bool SceneManager::Exists(const Scene* scene) const {
    for (int i = 0; i < world_.SceneCount(); ++i)
        if (world_.GetSceneAt(i) == scene)
            return true;
    return false;
}

void SceneManager::Finish(Job& job) {
    job.finished = true;
    job.builder.reset();
    try {
        job.op->Complete();
    } catch (const std::exception& e) {
        world_.console().LogException(std::string("scene operation callback: ") + e.what());
    }
}

void SceneManager::Fail(Job& job, LoadError error) {
    world_.console().LogError(error.ToString());
    job.finished = true;
    job.builder.reset();
    try {
        job.op->Fail(std::move(error));
    } catch (const std::exception& e) {
        world_.console().LogException(std::string("scene operation callback: ") + e.what());
    }
}

bool SceneManager::Step(Job& job) {
    if (job.finished)
        return true;
    if (!Exists(job.scene)) {
        // Someone removed the scene behind our back.
        if (job.kind == Job::Kind::Unload) {
            job.op->SetProgress(1);
            Finish(job);
        } else {
            Fail(job, LoadError{job.file, "", "", "the scene was removed before it finished loading"});
        }
        return true;
    }
    if (job.kind == Job::Kind::Unload) {
        world_.UnloadSceneImmediate(*job.scene);
        job.op->SetProgress(1);
        Finish(job);
        return true;
    }
    try {
        if (job.stage == Job::Stage::Read) {
            job.builder = ReadScene(world_, *job.scene, job.file, job.document);
            job.stage = Job::Stage::Build;
        }
        if (job.stage == Job::Stage::Build) {
            bool all = job.builder->Build(static_cast<std::size_t>(objectsPerFrame_));
            std::size_t total = std::max<std::size_t>(job.builder->total(), 1);
            job.op->SetProgress(0.9f * static_cast<float>(job.builder->built()) / static_cast<float>(total));
            if (all) {
                job.builder->ResolveReferences();
                job.op->SetProgress(0.9f);
                job.stage = Job::Stage::Ready;
                return false;  // activation waits for the next frame, as a real load would
            }
        }
    } catch (const DocumentError& e) {
        if (job.builder)
            job.builder->Abort();
        // The empty scene stays listed and never loads, so holders of it do not dangle; an
        // unload removes it.
        Fail(job, e.error());
        return true;
    }
    if (job.stage == Job::Stage::Ready && job.op->allowSceneActivation()) {
        world_.ActivateScene(*job.scene);
        job.op->SetProgress(1);
        Finish(job);
        return true;
    }
    return false;
}

void SceneManager::FrameBegin() {
    // Operations asked for while this runs (in completion callbacks) start next frame.
    std::size_t n = jobs_.size();
    for (std::size_t i = 0; i < n; ++i)
        Step(*jobs_[i]);
    std::erase_if(jobs_, [](auto& j) { return j->finished; });
}

int SceneManager::sceneCount() const {
    return world_.SceneCount();
}

Scene* SceneManager::GetSceneAt(int index) const {
    return world_.GetSceneAt(index);
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    return world_.GetSceneByName(name);
}

Scene* SceneManager::GetActiveScene() const {
    return world_.ActiveScene();
}

bool SceneManager::SetActiveScene(Scene& scene) {
    return world_.SetActiveScene(scene);
}

}  // namespace platform
