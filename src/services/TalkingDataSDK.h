// The game-analytics adapter with accounts, custom events, virtual currency, items and
// missions: it passes every named event on as a custom event and has its own event names for
// the levels and the shop. Outbox: analytics/TalkingData.jsonl.
#pragma once

#include <optional>
#include <string>

#include "services/AnalyticsSDKBase.h"
#include "services/TalkingDataAccount.h"

class TalkingDataSDK : public AnalyticsSDKBase {
public:
    /// The channel the service is started with; empty until Init.
    std::string m_channel;

    void Init() override;
    void SetAccount(const std::string& accountID, const std::string& accountName,
                    const std::string& serverName, const std::string& loginPlatform) override;
    void OnLevelUp(int level) override;
    void OnRequestPurchase(const std::string& orderID, const std::string& iapId, double currencyAmount,
                           const std::string& currencyType, double virtualCurrencyAmount,
                           const std::string& paymentType) override;
    /// "{account id}-{time stamp}-{0..99}".
    std::string GetOrderID() override;
    void OnPurchaseSuccess(const std::string& orderID) override;
    void CustomEvent(const std::string& eventID, const EventArgsList& parameters) override;
    void OnLevelStart(const std::string& levelID) override;
    void OnLevelCompleted(const std::string& levelID, int score) override;
    void OnLevelFailed(const std::string& levelID) override;
    void OnIntersitialAdFinished() override;
    void OnRewardAdFinished() override;
    void OnShopOpened() override;
    void GetMainHomeTimeReward(int rewardID) override;
    void GetWinGameReward(int rewardID) override;

    // Service operations without a caller in the game; each logs its line, then calls the service.
    void Reward(double amount, const std::string& reason);
    void ItemPurchase(const std::string& item, int itemNumber, double priceInVirtualCurrency);
    void ItemUse(const std::string& item, int itemNumber);
    void MissionBegin(const std::string& missionId);
    void MissionCompleted(const std::string& missionId);
    void MissionFailed(const std::string& missionId, const std::string& failedCause);
    void AdBegin(const std::string& adScene, const std::string& reason);
    void AdFinished(const std::string& result);
    void ShareBegin();
    void ShareFinished(const std::string& state, const std::string& platform);
    void GameItemReceived(const std::string& item, int itemNumber, const std::string& reason);
    void GameItemUsed(const std::string& item, int itemNumber, const std::string& reason);
    void CharNamed(const std::string& name);
    void CharRenamed(const std::string& name);

    /// The account handle, once SetAccount has run.
    const std::optional<TalkingDataAccount>& account() const { return m_account; }
    const std::string& accountID() const { return m_accountID; }
    /// The client's id of this device: stable for a data folder.
    std::string DeviceId() const;

private:
    friend class AnalyticsSDKBase;
    TalkingDataSDK() : AnalyticsSDKBase("TalkingData") {}
    void Report(const std::string& eventID, std::optional<nlohmann::ordered_json> map);

    std::optional<TalkingDataAccount> m_account;
    std::string m_accountID;
};
