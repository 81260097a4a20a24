// In a level without a gun, whether each spawn area can still reach the home zone: one line
// per area, "区域N 已封堵" (sealed) once pushed obstacles cut every path from it, else
// "区域N 畅通" (open), in the interface's language. Empty in
// levels with a gun and in levels without a path probe.
#pragma once

#include <cstddef>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Text.h"

class IEvent;
class PathProbe;

class UIAreaStatus : public platform::Component {
public:
    platform::Handle<platform::Text> m_text;

    /// Writes the lines again from the probe.
    void Show();

    void Start() override;
    /// Follows the probe when its number of areas changes (its first probe).
    void Update() override;
    void OnDestroy() override;

private:
    bool OnGamePlaying(const IEvent& evt);
    void Attach();

    platform::Handle<PathProbe> probe_;
    int shownAreas_ = -1;
};
