#include "services/Advertising.h"

#include "diagnostics/Debugger.h"
#include "platform/core/TypeName.h"
#include "services/AnalyticsSDKManager.h"

using BK::Debugger;

void Advertising::SetSDK(std::shared_ptr<IAdvertiseSDK> ad) {
    m_ad = std::move(ad);
    Debugger::Log("[Brelka] 设置广告SDK：{0}",
                  m_ad ? platform::SimpleTypeName(typeid(*m_ad)) : std::string());
}

void Advertising::ShowRewardVideo(const std::string& position, std::function<void(bool)> onAdFinished) {
    if (m_adData.isPlaying) {
        Debugger::LogDebug("[Brelka] 当前已有广告正在播放 Position = {0}", m_adData.position);
        return;
    }
    if (AnalyticsSDKManager* analytics = AnalyticsSDKManager::Instance())
        analytics->AdClick(position);
    m_adData.SetType(AdType::RewardVideo);
    m_adData.SetPosition(position);
    m_adData.SetResultCallBack(std::move(onAdFinished));
    if (!m_ad)
        return;
    Debugger::LogDebug("[Brelka] 开始播放广告 Position = {0}", position);
    if (AnalyticsSDKManager* analytics = AnalyticsSDKManager::Instance())
        analytics->AdBegin(position);
    m_adData.OnPlay();
    // Hold the back end: a completion may install another one.
    std::shared_ptr<IAdvertiseSDK> sdk = m_ad;
    platform::Handle<Advertising> self(this);
    sdk->ShowRewardVideo(
        [self](bool res) {
            if (Advertising* ads = self.Get())
                ads->OnRewardVideoFinished(res);
        },
        position);
}

void Advertising::ShowInterstitial(const std::string& position, std::function<void()> onAdFinished) {
    if (m_adData.isPlaying) {
        Debugger::LogDebug("[Brelka] 当前已有广告正在播放 Position = {0}", m_adData.position);
        return;
    }
    m_adData.SetType(AdType::Interstitial);
    m_adData.SetPosition(position);
    m_adData.SetCallBack(std::move(onAdFinished));
    if (!m_ad)
        return;
    Debugger::LogDebug("[Brelka] 开始播放广告 Position = {0}", position);
    m_adData.OnPlay();
    std::shared_ptr<IAdvertiseSDK> sdk = m_ad;
    platform::Handle<Advertising> self(this);
    sdk->ShowInterstitial(
        [self] {
            if (Advertising* ads = self.Get())
                ads->OnRewardVideoFinished(true);
        },
        position);
}

void Advertising::OnRewardVideoFinished(bool res) {
    if (!m_adData.isPlaying)
        return;
    m_adData.isFinished = true;
    AnalyticsSDKManager* analytics = AnalyticsSDKManager::Instance();
    if (res) {
        m_adData.isSuccessed = true;
        if (analytics)
            analytics->AdSuccess(m_adData.position);
    } else {
        m_adData.isSuccessed = false;
        if (analytics)
            analytics->AdFail(m_adData.position);
    }
}

void Advertising::Update() {
    if (!m_adData.isPlaying || !m_adData.isFinished)
        return;
    // Reset first would lose the callback; take it out so a callback that asks for the next
    // ad finds the facade idle.
    AdvertiseData finished = std::move(m_adData);
    m_adData.Reset();
    finished.CallOnFinished();
}
