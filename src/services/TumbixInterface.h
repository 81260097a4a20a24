// The publisher bridge, the ad back end the game installs at start. It completes every ad at
// once, with success.
#pragma once

#include "services/IAdvertiseSDK.h"

class TumbixInterface : public IAdvertiseSDK {
public:
    /// Installs a bridge as the facade's back end.
    static void Init();
    void ShowRewardVideo(std::function<void(bool)> callBack, const std::string& position) override;
    void ShowInterstitial(std::function<void()> callback, const std::string& position) override;
    /// Writes the bridge event to the debug log; nothing else.
    static void TumbixEvent(const std::string& sort, const std::string& type, const std::string& position);
};
