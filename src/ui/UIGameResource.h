// A counter of one item (the coins): its icon and the count, following every item change.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class IEvent;

class UIGameResource : public platform::Component {
public:
    platform::Handle<platform::Image> m_icon;
    platform::Handle<platform::Text> m_count;
    /// The item shown (the coin item by default).
    std::int32_t m_itemID = 2010101;

    /// Shows the event's first parameter, the changed item's new count. The event names no
    /// item, so a counter shows the new count of whichever item changed.
    bool CountChanged(const IEvent& evt);

    /// Follows item changes, sets the icon and shows the record's count.
    void Start() override;
};
