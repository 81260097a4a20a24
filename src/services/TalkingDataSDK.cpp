#include "services/TalkingDataSDK.h"

#include <span>

#include <brelka/BuildSettings.h>

#include "diagnostics/Debugger.h"
#include "platform/core/World.h"
#include "platform/crypto/Md5.h"

using BK::Debugger;
using nlohmann::ordered_json;

namespace {
std::string AccountTypeName(int type) {
    switch (type) {
        case 3:
            return "FaceBook";
        case 6:
            return "Wechat";
        default:
            return "Registered";
    }
}
}  // namespace

void TalkingDataSDK::Init() {
    m_channel.clear();
    m_sdkID = brelka::settings::kTalkingDataAppId;
    m_channel = "Android";
    m_client.Send("startService", {{"appIdSet", !m_sdkID.empty()}, {"channel", m_channel}});
}

std::string TalkingDataSDK::DeviceId() const {
    std::string folder = platform::World::Current().application().persistentDataPath().string();
    auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(folder.data()), folder.size());
    return "local-" + platform::crypto::Md5Hex(bytes).substr(0, 16);
}

void TalkingDataSDK::SetAccount(const std::string& accountID, const std::string& accountName,
                                const std::string& serverName, const std::string& loginPlatform) {
    m_accountID = accountID.empty() ? DeviceId() : accountID;
    m_account = TalkingDataAccount{};
    m_account->accountId = m_accountID;
    m_client.Send("account", {{"accountId", m_accountID}});
    int type = loginPlatform == "Wechat" ? 6 : loginPlatform == "FaceBook" ? 3 : 1;
    m_account->type = type;
    m_account->name = accountName;
    m_account->gameServer = serverName;
    m_client.Send("setAccount", {{"accountId", m_accountID},
                                 {"type", type},
                                 {"name", accountName},
                                 {"age", 0},
                                 {"level", 0},
                                 {"gender", 0},
                                 {"gameServer", serverName}});
    Debugger::Log(
        "[TalkingData] 统计玩家帐户!! ID={0} Type={1} Name={2} Age={3} Level={4} Gender={5}> ServerName={6}",
        m_accountID, AccountTypeName(type), accountName, 0, 0, "Unknown", serverName);
}

void TalkingDataSDK::Report(const std::string& eventID, std::optional<ordered_json> map) {
    m_client.Send("customEvent", {{"eventId", eventID}, {"params", map ? *map : ordered_json(nullptr)}});
}

void TalkingDataSDK::CustomEvent(const std::string& eventID, const EventArgsList& parameters) {
    Report(eventID, GetEventArgsDictionary(parameters));
}

void TalkingDataSDK::OnLevelStart(const std::string& levelID) {
    const std::string eventID = "关卡开始";
    Report(eventID, ordered_json{{"关卡", levelID}});
    Debugger::LogDebug("<color=#FF0000> [TalkingData] 关卡开始!! eventID:{0} 关卡:{1} </color>", eventID,
                       levelID);
}

void TalkingDataSDK::OnLevelCompleted(const std::string& levelID, int score) {
    const std::string eventID = "关卡完成";
    Report(eventID, ordered_json{{"关卡", levelID}, {"分数", score}});
    Debugger::LogDebug("<color=#FF0000> [TalkingData] 关卡完成!! eventID:{0} 关卡:{1}  分数：{2} </color>",
                       eventID, levelID, score);
}

void TalkingDataSDK::OnLevelFailed(const std::string& levelID) {
    const std::string eventID = "关卡失败";
    Report(eventID, ordered_json{{"关卡", levelID}});
    Debugger::LogDebug("<color=#FF0000> [TalkingData] 关卡失败!! eventID:{0} 关卡:{1}</color>", eventID,
                       levelID);
}

void TalkingDataSDK::OnShopOpened() {
    Report("打开商城", std::nullopt);
}
void TalkingDataSDK::OnRewardAdFinished() {
    Report("adv_show_success", std::nullopt);
}
void TalkingDataSDK::OnIntersitialAdFinished() {
    Report("adi_show_success", std::nullopt);
}
void TalkingDataSDK::GetMainHomeTimeReward(int) {
    Report("点击主页奖励按钮", std::nullopt);
}
void TalkingDataSDK::GetWinGameReward(int) {
    Report("点击胜局奖励按钮", std::nullopt);
}

void TalkingDataSDK::OnLevelUp(int level) {
    if (!m_account)
        return;
    m_account->level = level;
    m_client.Send("setLevel", {{"accountId", m_accountID}, {"level", level}});
}

std::string TalkingDataSDK::GetOrderID() {
    return OrderID(m_accountID);
}

void TalkingDataSDK::OnRequestPurchase(const std::string& orderID, const std::string& iapId,
                                       double currencyAmount, const std::string& currencyType,
                                       double virtualCurrencyAmount, const std::string& paymentType) {
    Debugger::Log(
        "[TalkingData] 充值请求!! 订单号:{0} 购买内容:{1} 支付金额:{2} 金额类型:{3} 充值数量:{4} "
        "支付渠道:{5}",
        orderID, iapId, currencyAmount, currencyType, virtualCurrencyAmount, paymentType);
    m_client.Send("chargeRequest", {{"orderId", GetOrderID()},
                                    {"productId", iapId},
                                    {"currencyAmount", currencyAmount},
                                    {"currencyType", currencyType},
                                    {"virtualCurrencyAmount", virtualCurrencyAmount},
                                    {"paymentType", paymentType}});
}

void TalkingDataSDK::OnPurchaseSuccess(const std::string& orderID) {
    Debugger::Log("[TalkingData] 充值成功!! 订单号:{0}", orderID);
    m_client.Send("chargeSuccess", {{"orderId", orderID}});
}

void TalkingDataSDK::Reward(double amount, const std::string& reason) {
    Debugger::Log("[TalkingData] 追踪获赠的虚拟币!! 数量:{0} 获赠原因:{1}", amount, reason);
    m_client.Send("reward", {{"amount", amount}, {"reason", reason}});
}

void TalkingDataSDK::ItemPurchase(const std::string& item, int itemNumber, double priceInVirtualCurrency) {
    Debugger::Log("[TalkingData] 记录付费点!! 商品:{0} 商品数量:{1} 商品单价:{2}", item, itemNumber,
                  priceInVirtualCurrency);
    m_client.Send("itemPurchase",
                  {{"item", item}, {"count", itemNumber}, {"unitPrice", priceInVirtualCurrency}});
}

void TalkingDataSDK::ItemUse(const std::string& item, int itemNumber) {
    Debugger::Log("[TalkingData] 消耗物品或服务等!! 商品:{0} 商品数量:{1}", item, itemNumber);
    m_client.Send("itemUse", {{"item", item}, {"count", itemNumber}});
}

void TalkingDataSDK::MissionBegin(const std::string& missionId) {
    Debugger::Log("[TalkingData] 接受或进入!! 任务ID:{0}", missionId);
    m_client.Send("missionBegin", {{"missionId", missionId}});
}

void TalkingDataSDK::MissionCompleted(const std::string& missionId) {
    Debugger::Log("[TalkingData] 任务完成!! 任务ID:{0}", missionId);
    m_client.Send("missionCompleted", {{"missionId", missionId}});
}

void TalkingDataSDK::MissionFailed(const std::string& missionId, const std::string& failedCause) {
    Debugger::Log("[TalkingData] 任务失败!! 任务ID:{0} 失败原因:{1}", missionId, failedCause);
    m_client.Send("missionFailed", {{"missionId", missionId}, {"cause", failedCause}});
}

void TalkingDataSDK::AdBegin(const std::string& adScene, const std::string& reason) {
    const std::string eventID = "点击广告 AdBegin";
    Debugger::Log("[TalkingData] 点击广告!! eventID:{0} reason:{1}", eventID, reason);
    Report(eventID, ordered_json{{"场景", adScene}, {"原因", reason}});
}

void TalkingDataSDK::AdFinished(const std::string& result) {
    const std::string eventID = "观看广告结束";
    Debugger::Log("[TalkingData] 广告结束!! eventID:{0} result:{1}", eventID, result);
    Report(eventID, ordered_json{{"结果", result}});
}

void TalkingDataSDK::ShareBegin() {
    const std::string eventID = "点击分享";
    Debugger::Log("[TalkingData] 点击分享!! eventID:{0}", eventID);
    Report(eventID, ordered_json::object());
}

void TalkingDataSDK::ShareFinished(const std::string& state, const std::string& platform) {
    const std::string eventID = "分享成功";
    Debugger::Log("[TalkingData] 分享成功!! eventID:{0} 分享结果:{1} 分享平台:{2}", eventID, state, platform);
    Report(eventID, ordered_json{{"分享结果", state}, {"分享平台", platform}});
}

void TalkingDataSDK::GameItemReceived(const std::string& item, int itemNumber, const std::string& reason) {
    const std::string eventID = "获得道具（不包括游戏代币）";
    Debugger::Log("[TalkingData] 获得道具!! eventID:{0} 道具:{1} 获得数量:{2} 获得原因:{3}", eventID, item,
                  itemNumber, reason);
    Report(eventID, ordered_json{{"道具", item}, {"数量", std::to_string(itemNumber)}, {"原因", reason}});
}

void TalkingDataSDK::GameItemUsed(const std::string& item, int itemNumber, const std::string& reason) {
    const std::string eventID = "消费道具（不包括游戏代币）";
    Debugger::Log("[TalkingData] 消费道具!! eventID:{0} 道具:{1} 消耗数量:{2} 消耗原因:{3} ", eventID, item,
                  itemNumber, reason);
    Report(eventID, ordered_json{{"道具", item}, {"数量", std::to_string(itemNumber)}, {"原因", reason}});
}

void TalkingDataSDK::CharNamed(const std::string& name) {
    const std::string eventID = "玩家起名";
    Debugger::Log("[TalkingData] 玩家起名!! eventID:{0} 玩家名:{1}", eventID, name);
    Report(eventID, ordered_json{{"玩家名", name}});
}

void TalkingDataSDK::CharRenamed(const std::string& name) {
    const std::string eventID = "玩家改名";
    Debugger::Log("[TalkingData] 玩家改名!! eventID:{0} 玩家名:{1}", eventID, name);
    Report(eventID, ordered_json{{"玩家新名字", name}});
}
