#include "services/AnalyticsSDKManager.h"

#include "diagnostics/Debugger.h"
#include "services/AdjustSDK.h"
#include "services/FacebookSDK.h"
#include "services/GASDK.h"
#include "services/TalkingDataSDK.h"

using BK::Debugger;

namespace {
// The services' level statistics hold 50 levels.
constexpr int kLastReportedLevel = 50;
}  // namespace

void AnalyticsSDKManager::Awake() {
    m_sdks.push_back(AnalyticsSDKBase::Create<TalkingDataSDK>());
    m_sdks.push_back(AnalyticsSDKBase::Create<GASDK>());
    m_sdks.push_back(AnalyticsSDKBase::Create<AdjustSDK>());
    m_sdks.push_back(AnalyticsSDKBase::Create<FacebookSDK>());
}

void AnalyticsSDKManager::SetAccount(const std::string& accountID, const std::string& accountName,
                                     const std::string& serverName, const std::string& loginPlatform) {
    ForEach(
        [&](AnalyticsSDKBase& sdk) { sdk.SetAccount(accountID, accountName, serverName, loginPlatform); });
}

void AnalyticsSDKManager::GameStart() {
    Debugger::LogDebug("[Brelka] 游戏开始!!");
    ForEach([](AnalyticsSDKBase& sdk) { sdk.OnGameStart(); });
}

void AnalyticsSDKManager::LevelStart(int idx) {
    Debugger::LogDebug("[Brelka] 进入关卡!! level idx = {0}", idx);
    if (!InReportRange("LevelStart", idx))
        return;
    std::string text = std::to_string(idx);
    ForEach([&](AnalyticsSDKBase& sdk) { sdk.OnLevelStart(text); });
}

void AnalyticsSDKManager::LevelComplete(int idx, int score) {
    Debugger::LogDebug("[Brelka] 关卡胜利!! level idx = {0} score = {1}", idx, score);
    if (!InReportRange("LevelComplete", idx))
        return;
    std::string text = std::to_string(idx);
    ForEach([&](AnalyticsSDKBase& sdk) { sdk.OnLevelCompleted(text, score); });
}

void AnalyticsSDKManager::LevelFail(int idx) {
    Debugger::LogDebug("[Brelka] 关卡失败!! level idx = {0}", idx);
    if (!InReportRange("LevelFail", idx))
        return;
    std::string text = std::to_string(idx);
    ForEach([&](AnalyticsSDKBase& sdk) { sdk.OnLevelFailed(text); });
}

void AnalyticsSDKManager::AdBegin(const std::string& adScene) {
    Debugger::LogDebug("[Brelka] 开始播放广告 adScene = {0}", adScene);
    ForEach([&](AnalyticsSDKBase& sdk) { sdk.OnAdBegin(adScene, "", ""); });
}

void AnalyticsSDKManager::AdSuccess(const std::string& adScene) {
    Debugger::LogDebug("[Brelka] 广告播放结束 adScene = {0}", adScene);
    ForEach([&](AnalyticsSDKBase& sdk) { sdk.OnAdFinished(adScene, ""); });
}

void AnalyticsSDKManager::AdFail(const std::string& adScene) {
    Debugger::LogDebug("[Brelka] 广告播放失败 adScene = {0}", adScene);
    ForEach([&](AnalyticsSDKBase& sdk) { sdk.OnAdFailed(adScene, "", ""); });
}

void AnalyticsSDKManager::AdClick(const std::string& adScene) {
    Debugger::LogDebug("[Brelka] 点击广告详情页 adScene = {0}", adScene);
    ForEach([&](AnalyticsSDKBase& sdk) { sdk.OnAdClicked(adScene, ""); });
}

void AnalyticsSDKManager::ShopOpen() {
    Debugger::LogDebug("[Brelka] 打开商城界面");
    ForEach([](AnalyticsSDKBase& sdk) { sdk.OnShopOpened(); });
}

void AnalyticsSDKManager::CustomEvent(const std::string& eventID, const EventArgsList& parameters) {
    if (eventID.empty())
        return;
    Debugger::LogDebug("[Brelka] 自定义事件 事件名称 = {0}, 事件参数 = {1}", eventID,
                       EventArgsToString(parameters));
    ForEach([&](AnalyticsSDKBase& sdk) { sdk.CustomEvent(eventID, parameters); });
}

std::string AnalyticsSDKManager::EventArgsToString(const EventArgsList& parameters) {
    std::string text;
    if (!parameters)
        return text;
    for (const CustomEventArgs& arg : *parameters)
        text += platform::Format("参数名:{0}  参数：{1}    ", arg.m_evtKey, ValueText(arg.m_evtValue));
    return text;
}

void AnalyticsSDKManager::Init() {
    Debugger::LogDebug("[Brelka] AnalyticsSDKManager初始化");
}

bool AnalyticsSDKManager::InReportRange(std::string_view operation, int idx) {
    if (idx <= 0) {
        Debugger::LogDebug("[Brelka] {0} 没有通过StartGame进入游戏，不知道关卡索引", operation);
        return false;
    }
    if (idx > kLastReportedLevel) {
        Debugger::LogDebug("[Brelka] {0} 关卡数据过多，超出统计范围", operation);
        return false;
    }
    return true;
}
