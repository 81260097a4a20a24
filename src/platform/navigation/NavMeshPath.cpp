#include "platform/navigation/NavMeshPath.h"

namespace platform {

const char* ToString(NavMeshPathStatus status) {
    switch (status) {
        case NavMeshPathStatus::PathComplete:
            return "PathComplete";
        case NavMeshPathStatus::PathPartial:
            return "PathPartial";
        case NavMeshPathStatus::PathInvalid:
            return "PathInvalid";
    }
    return "PathInvalid";
}

float NavMeshPath::Length() const {
    float total = 0.0f;
    for (size_t i = 1; i < corners_.size(); ++i) {
        total += glm::length(corners_[i] - corners_[i - 1]);
    }
    return total;
}

}  // namespace platform
