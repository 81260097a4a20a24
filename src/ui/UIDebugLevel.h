// The debug level list: one button per level of the level table, and the current level's name.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/scene/Template.h"
#include "platform/ui/Text.h"
#include "ui/UIDebugLevelItem.h"

class UIDebugLevel : public platform::Component {
public:
    /// Where the level buttons go; whatever it holds is replaced.
    platform::Handle<platform::Transform> m_levelParent;
    /// The button copied once per level.
    platform::Template<UIDebugLevelItem> m_levelItem;
    platform::Handle<platform::Text> m_curLevelName;

    /// Shows the current level's name and lists the levels in table order.
    void Start() override;
};
