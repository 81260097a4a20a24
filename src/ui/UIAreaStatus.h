// In a level without a gun, whether each spawn area can still reach the home zone: one line
// per area, "区域N 已封堵" (sealed) once pushed obstacles cut every path from it, else
// "区域N 畅通" (open), in the interface's language, and a hint line saying what to do (push the
// crates onto the marks) during play. Empty, and the hint hidden, in levels with a gun and in
// levels without a path probe; the hint hides at the level's result too.
#pragma once

#include <cstddef>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Text.h"

class IEvent;
class PathProbe;

class UIAreaStatus : public platform::Component {
public:
    platform::Handle<platform::Text> m_text;
    /// The hint and the object holding it (shown only in a level without a gun); optional.
    platform::Handle<platform::GameObject> m_hintGo;
    platform::Handle<platform::Text> m_hint;
    std::string openHint = "把箱子推到黄色标记上，堵住敌人的路";
    std::string sealedHint = "路口都堵住了，守住！";

    /// Writes the lines again from the probe.
    void Show();

    void Start() override;
    /// Follows the probe when its number of areas changes (its first probe).
    void Update() override;
    void OnDestroy() override;

private:
    bool OnGamePlaying(const IEvent& evt);
    bool OnGameOver(const IEvent& evt);
    void Attach();
    void ShowHint(bool shown, bool sealed);

    platform::Handle<PathProbe> probe_;
    int shownAreas_ = -1;
    bool over_ = false;
};
