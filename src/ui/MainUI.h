// The level's heads-up texts: the level's name, before a wave the countdown to it with the
// coming wave's number and how many enemies it brings, and from then on which wave of how many
// is under way.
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
    /// The coming wave's number and enemy count ("第2波 8个敌人"); optional.
    platform::Handle<platform::Text> text_Forecast;
    /// The wave under way of all the level's waves ("第2/5波"), from its countdown on; optional.
    /// waveGo holds it and stays hidden until the first countdown.
    platform::Handle<platform::GameObject> waveGo;
    platform::Handle<platform::Text> text_Wave;

    /// The "CountDown" callback: for a delay above 0.5 s shows the whole seconds left, counting
    /// down from the delay rounded up, and hides the countdown when the wave starts.
    void CountDown(float time);

    /// Listens to "CountDown", shows the level's name and hides the countdown and the wave.
    void Awake() override;
    /// Stops listening to "CountDown" (the whole key).
    void OnDestroy() override;

private:
    void ShowForecast();
    void ShowWave();
    std::shared_ptr<Utility::Timer> timer_;
};
