// A component that records the lifecycle calls the engine makes on it, for tests of every folder.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace brelka::test {

/// Records every lifecycle hook it receives as "object:Hook" into a shared log.
class LifecycleSpy : public platform::Component {
public:
    explicit LifecycleSpy(std::vector<std::string>* log) : log_(log) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    void Note(const char* hook) { log_->push_back(name() + ":" + hook); }
    std::vector<std::string>* log_;
};

}  // namespace brelka::test
