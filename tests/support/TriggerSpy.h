// A component that records the trigger contacts its object hears, for tests of every folder.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace brelka::test {

/// Records the trigger calls its object receives, as "frame:Enter:other".
class TriggerSpy : public platform::Component {
public:
    std::vector<std::string> calls;
    void OnTriggerEnter(platform::Collider* other) override { Record("Enter", other); }
    void OnTriggerStay(platform::Collider* other) override { Record("Stay", other); }
    void OnTriggerExit(platform::Collider* other) override { Record("Exit", other); }
    /// The calls of one phase ("Enter", "Stay", "Exit"), in order.
    std::vector<std::string> Of(const std::string& phase) const {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c.find(":" + phase + ":") != std::string::npos)
                out.push_back(c);
        return out;
    }

private:
    void Record(const char* phase, platform::Collider* other) {
        calls.push_back(std::to_string(world().time().frameCount()) + ":" + phase + ":" + other->name());
    }
};

}  // namespace brelka::test
