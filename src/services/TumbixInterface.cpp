#include "services/TumbixInterface.h"

#include <memory>

#include "diagnostics/Debugger.h"
#include "platform/core/World.h"
#include "services/Advertising.h"

using BK::Debugger;

namespace {
// The bridge pauses the game while its ad is up; it is never up for long.
void PauseAndResume() {
    platform::Time& time = platform::World::Current().time();
    time.SetTimeScale(0);
    time.SetTimeScale(1);
}
}  // namespace

void TumbixInterface::Init() {
    Debugger::LogDebug("[kipa] TumbixInterface.Init()");
    if (Advertising* ads = Advertising::Instance())
        ads->SetSDK(std::make_shared<TumbixInterface>());
}

void TumbixInterface::ShowRewardVideo(std::function<void(bool)> callBack, const std::string& position) {
    Debugger::LogDebug("<color=red>[kipa] TumbixInterface.ShowRewardVideo position:{0}</color>", position);
    if (!callBack)
        return;
    PauseAndResume();
    callBack(true);
}

void TumbixInterface::ShowInterstitial(std::function<void()> callback, const std::string& position) {
    Debugger::LogDebug("<color=red>[kipa] TumbixInterface.ShowInterstitial position:{0}</color>", position);
    if (!callback)
        return;
    PauseAndResume();
    callback();
}

void TumbixInterface::TumbixEvent(const std::string& sort, const std::string& type,
                                  const std::string& position) {
    Debugger::LogDebug("<color=red>[kipa] TumbixEvent {0}:{1}:{2}</color>", sort, type, position);
}
