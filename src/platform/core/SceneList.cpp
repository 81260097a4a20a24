#include "platform/core/SceneList.h"

#include <algorithm>

namespace platform {

SceneList::SceneList(World& world) : world_(world) {
    persistent_ = std::make_unique<Scene>(world_, "DontDestroyOnLoad", -1);
    persistent_->activated_ = true;
    persistent_->persistent_ = true;
}

SceneList::~SceneList() = default;

Scene& SceneList::Add(std::string name, int buildIndex) {
    scenes_.push_back(std::make_unique<Scene>(world_, std::move(name), buildIndex));
    return *scenes_.back();
}

std::unique_ptr<Scene> SceneList::Remove(Scene& scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == &scene; });
    std::unique_ptr<Scene> out;
    if (it != scenes_.end()) {
        out = std::move(*it);
        scenes_.erase(it);
    }
    if (active_ == &scene) {
        active_ = nullptr;
        for (auto& s : scenes_)
            if (s->loaded_) {
                active_ = s.get();
                break;
            }
    }
    return out;
}

void SceneList::Clear() {
    scenes_.clear();
    persistent_.reset();
    active_ = nullptr;
}

Scene* SceneList::At(int index) const {
    if (index < 0 || index >= Count())
        return nullptr;
    return scenes_[static_cast<std::size_t>(index)].get();
}

Scene* SceneList::ByName(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->name() == name)
            return s.get();
    return nullptr;
}

}  // namespace platform
