// The level's heads-up texts: the level's name, and before a wave the countdown to it.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Text.h"

namespace Utility {
class Timer;
}

class MainUI : public platform::Component {
public:
    /// Holds the countdown; shown only while one runs.
    platform::Handle<platform::GameObject> countDownGo;
    platform::Handle<platform::Text> text_CountDown;
    platform::Handle<platform::Text> text_Level;

    /// The "CountDown" callback: for a delay above 0.5 s shows the whole seconds left, counting
    /// down from the delay rounded up, and hides the countdown when the wave starts.
    void CountDown(float time);

    /// Listens to "CountDown", shows the level's name and hides the countdown.
    void Awake() override;
    /// Stops listening to "CountDown" (the whole key).
    void OnDestroy() override;

private:
    std::shared_ptr<Utility::Timer> timer_;
};
