#pragma once

#include <functional>
#include <string>

#include "services/AdType.h"

/// The state of the ad being shown: idle, playing, or finished with its result waiting to be
/// handed back to the caller.
struct AdvertiseData {
    AdType adType = AdType::RewardVideo;
    bool isPlaying = false;
    std::string position;
    bool isSuccessed = false;
    bool isFinished = false;
    std::function<void(bool)> m_resCallback;  ///< rewarded video: called with the result
    std::function<void()> m_callBack;         ///< interstitial

    void SetType(AdType type) { adType = type; }
    void SetPosition(std::string p) { position = std::move(p); }
    void SetCallBack(std::function<void()> callBack) { m_callBack = std::move(callBack); }
    void SetResultCallBack(std::function<void(bool)> callBack) { m_resCallback = std::move(callBack); }
    void OnPlay() { isPlaying = true; }
    void OnSuccess() { isSuccessed = isFinished = true; }
    void OnFailed() {
        isSuccessed = false;
        isFinished = true;
    }
    /// The result callback with the result when set, else the plain callback when set.
    void CallOnFinished() const;
    /// Back to idle: callbacks none, position empty, every flag cleared.
    void Reset();
};
