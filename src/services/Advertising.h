// The game's one door to ads. It holds the installed back end, lets one ad play at a time,
// reports the ad's progress to analytics, and hands the result to the caller from its frame
// step, never from inside the back end's completion (which may come from the back end's own
// context).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/MonoSingleton.h"
#include "services/AdvertiseData.h"
#include "services/IAdvertiseSDK.h"

class Advertising : public BK::MonoSingleton<Advertising> {
public:
    Advertising() = default;

    /// Nothing to set up; the application start calls it before installing the back end.
    void Init() {}
    /// Installs the back end (replacing the one before).
    void SetSDK(std::shared_ptr<IAdvertiseSDK> ad);
    /// Shows a rewarded video for the position; onAdFinished gets whether the reward was earned.
    /// Dropped (its callback never runs) while another ad plays.
    void ShowRewardVideo(const std::string& position, std::function<void(bool)> onAdFinished);
    /// Shows an interstitial; no click or begin is reported for it.
    void ShowInterstitial(const std::string& position, std::function<void()> onAdFinished);
    /// The completion handed to the back end: records the result and reports it.
    void OnRewardVideoFinished(bool res);

    /// Hands a finished ad's result to its caller, then goes back to idle.
    void Update() override;

    const AdvertiseData& adData() const { return m_adData; }
    const std::shared_ptr<IAdvertiseSDK>& sdk() const { return m_ad; }

private:
    std::shared_ptr<IAdvertiseSDK> m_ad;
    AdvertiseData m_adData;
};
