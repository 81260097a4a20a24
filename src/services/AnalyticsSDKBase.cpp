#include "services/AnalyticsSDKBase.h"

#include <random>

#include "diagnostics/Debugger.h"
#include "services/ServiceIds.h"
#include "timing/TimeHelper.h"

void AnalyticsSDKBase::SetAccount(const std::string&, const std::string&, const std::string&,
                                  const std::string&) {}

void AnalyticsSDKBase::OnGameStart() {
    CustomEvent("GameStart", std::nullopt);
}

void AnalyticsSDKBase::OnLevelStart(const std::string& idx) {
    CustomEvent("LevelStart", std::vector<CustomEventArgs>{{"level", idx}});
}

void AnalyticsSDKBase::OnLevelCompleted(const std::string& idx, int score) {
    CustomEvent("LevelCompleted", std::vector<CustomEventArgs>{{"level", idx}, {"score", score}});
}

void AnalyticsSDKBase::OnLevelFailed(const std::string& idx) {
    CustomEvent("LevelFailed", std::vector<CustomEventArgs>{{"level", idx}});
}

void AnalyticsSDKBase::OnAdBegin(const std::string& adScene, const std::string& reason,
                                 const std::string& adSDKName) {
    CustomEvent("ad_begin", std::vector<CustomEventArgs>{
                                {"ad_scene", adScene}, {"ad_reason", reason}, {"ad_sdk", adSDKName}});
}

void AnalyticsSDKBase::OnAdFinished(const std::string& adScene, const std::string& adSDKName) {
    CustomEvent("ad_finished", std::vector<CustomEventArgs>{{"ad_scene", adScene}, {"ad_sdk", adSDKName}});
}

void AnalyticsSDKBase::OnAdFailed(const std::string& adScene, const std::string& failedReason,
                                  const std::string& adSDKName) {
    CustomEvent("ad_failed",
                std::vector<CustomEventArgs>{
                    {"ad_scene", adScene}, {"failed_reason", failedReason}, {"ad_sdk", adSDKName}});
}

void AnalyticsSDKBase::OnAdClicked(const std::string& adScene, const std::string& sdkName) {
    CustomEvent("ad_click", std::vector<CustomEventArgs>{{"ad_scene", adScene}, {"ad_sdk", sdkName}});
}

void AnalyticsSDKBase::OnRewardAdFinished() {
    CustomEvent("adv_show_success", std::nullopt);
}

void AnalyticsSDKBase::OnIntersitialAdFinished() {
    CustomEvent("adi_show_success", std::nullopt);
}

void AnalyticsSDKBase::OnShopOpened() {
    CustomEvent("shop_open", std::nullopt);
}

void AnalyticsSDKBase::OnUnlockItem(const std::string& itemID) {
    // "itme_id" is the key the reports have always carried.
    CustomEvent("unlock_item", std::vector<CustomEventArgs>{{"itme_id", itemID}});
}

void AnalyticsSDKBase::GetMainHomeTimeReward(int) {
    CustomEvent("click_mainhome_reward_ad", std::nullopt);
}

void AnalyticsSDKBase::GetWinGameReward(int) {
    CustomEvent("click_win_game_reward_ad", std::nullopt);
}

void AnalyticsSDKBase::OnLevelUp(int level) {
    CustomEvent("level_up", std::vector<CustomEventArgs>{{"level", level}});
}

void AnalyticsSDKBase::OnUpgrade(const std::string& upgradeItem, const ObjItem& spendItem) {
    CustomEvent("upgrade",
                std::vector<CustomEventArgs>{{"upgrade item", upgradeItem}, {"spend item", spendItem}});
}

std::optional<nlohmann::ordered_json> AnalyticsSDKBase::GetEventArgsDictionary(
    const EventArgsList& parameters) {
    if (!parameters)
        return std::nullopt;
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    for (const CustomEventArgs& arg : *parameters)
        if (!arg.m_evtKey.empty())
            map[arg.m_evtKey] = ValueJson(arg.m_evtValue);
    return map;
}

std::string AnalyticsSDKBase::OrderID(const std::string& prefix) {
    // Not the world's random source: reports must not shift the game's own random draws.
    static thread_local std::minstd_rand rng{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, 99);
    return prefix + "-" + BK::TimeHelper::GetTimeStamp() + "-" + std::to_string(pick(rng));
}

std::string AnalyticsSDKBase::GetOrderID() {
    return OrderID("10001");
}

void AnalyticsSDKBase::OnRequestPurchase(const std::string&, const std::string&, double, const std::string&,
                                         double, const std::string&) {}

void AnalyticsSDKBase::OnPurchaseSuccess(const std::string& orderID) {
    CustomEvent("purchase_succeed", std::vector<CustomEventArgs>{{"order_id", orderID}});
}

void AnalyticsSDKBase::LogAdded(const std::string& className) const {
    BK::Debugger::LogDebug("[Brelka] 添加数据分析SDK：{0}, SDK ID：{1}", className, MaskedServiceId(m_sdkID));
}
