#pragma once

#include <functional>
#include <string>

/// An ad back end. It calls the callback once when the ad ends; for a rewarded video with
/// true when the reward has been earned.
class IAdvertiseSDK {
public:
    virtual ~IAdvertiseSDK() = default;
    virtual void ShowRewardVideo(std::function<void(bool)> callback, const std::string& position) = 0;
    virtual void ShowInterstitial(std::function<void()> callback, const std::string& position) = 0;
};
