// One button of the debug level list: it makes its level the record's current level and
// loads it.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class UIDebugLevelItem : public platform::Component {
public:
    platform::Handle<platform::Button> m_btn;
    platform::Handle<platform::Text> m_txt;
    /// The level's id in the level table.
    std::int32_t m_levelid = 0;

    /// Sets the record's current level to this one, then loads it.
    void OnLevelSelected();

    void Start() override;
};
