// Base of the game's panels. A panel shows and hides its content (m_uiRoot) as a whole when the
// game state events it listens to arrive; the panel component itself stays active so that it
// keeps hearing them. Every panel starts hidden.
#pragma once

#include "events/EEventType.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class IEvent;

class UIBasePanel : public platform::Component {
public:
    /// The panel's content, shown and hidden as a whole.
    platform::Handle<platform::GameObject> m_uiRoot;

    /// Shows the content (a warning when there is none); the event manager's listener shape.
    bool Show(const IEvent& evt);
    /// Hides the content (a warning when there is none).
    bool Hide(const IEvent& evt);
    /// Whether the content is shown.
    bool IsShow() const;

    /// Hides the content.
    void Awake() override;

protected:
    virtual void OnShowed(const IEvent& /*evt*/) {}
    virtual void OnHided(const IEvent& /*evt*/) {}
    /// Registers Show (show) or Hide for a game event, bound to the panel's scene object.
    void Follow(EEventType key, bool show);
};
