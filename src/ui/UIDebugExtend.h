// A marker for extra debug content placed by designers; it does nothing itself.
#pragma once

#include "platform/core/Component.h"

class UIDebugExtend : public platform::Component {
public:
    void Start() override {}
};
