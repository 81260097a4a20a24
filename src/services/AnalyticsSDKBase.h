// Base of the four analytics adapters. Each game happening has a default here that reports a
// named event with its parameters through the adapter's CustomEvent; an adapter passes those
// on to its service, maps some happenings onto its service's own calls, or ignores them.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/TypeName.h"
#include "services/AnalyticsClient.h"
#include "services/CustomEventArgs.h"

class AnalyticsSDKBase {
public:
    virtual ~AnalyticsSDKBase() = default;

    /// Makes an adapter: its id cleared, its own Init run on the finished object, then the
    /// debug line naming it (with its id masked: ids are never written out).
    template <class T>
    static std::unique_ptr<T> Create() {
        std::unique_ptr<T> sdk(new T());
        sdk->m_sdkID.clear();
        sdk->Init();
        sdk->LogAdded(platform::SimpleTypeName<T>());
        return sdk;
    }

    /// The adapter's identifier at its service; empty until Init.
    std::string m_sdkID;

    virtual void Init() = 0;
    virtual void SetAccount(const std::string& accountID, const std::string& accountName,
                            const std::string& serverName, const std::string& loginPlatform);
    virtual void OnGameStart();
    virtual void OnLevelStart(const std::string& idx);
    virtual void OnLevelCompleted(const std::string& idx, int score);
    virtual void OnLevelFailed(const std::string& idx);
    virtual void OnAdBegin(const std::string& adScene, const std::string& reason,
                           const std::string& adSDKName);
    virtual void OnAdFinished(const std::string& adScene, const std::string& adSDKName);
    virtual void OnAdFailed(const std::string& adScene, const std::string& failedReason,
                            const std::string& adSDKName);
    virtual void OnAdClicked(const std::string& adScene, const std::string& sdkName);
    virtual void OnRewardAdFinished();
    virtual void OnIntersitialAdFinished();
    virtual void OnShopOpened();
    virtual void OnUnlockItem(const std::string& itemID);
    virtual void GetMainHomeTimeReward(int rewardID);
    virtual void GetWinGameReward(int rewardID);
    virtual void OnLevelUp(int level);
    virtual void OnUpgrade(const std::string& upgradeItem, const ObjItem& spendItem);
    /// Reports a named event with its parameters (none: no list).
    virtual void CustomEvent(const std::string& eventID, const EventArgsList& parameters) = 0;
    /// The parameters with a non-empty key, in order, as an object; none for no list.
    virtual std::optional<nlohmann::ordered_json> GetEventArgsDictionary(const EventArgsList& parameters);
    /// "10001-{time stamp}-{0..99}".
    virtual std::string GetOrderID();
    virtual void OnRequestPurchase(const std::string& orderID, const std::string& iapId,
                                   double currencyAmount, const std::string& currencyType,
                                   double virtualCurrencyAmount, const std::string& paymentType);
    virtual void OnPurchaseSuccess(const std::string& orderID);

    /// What this adapter sent to its service.
    const AnalyticsClient& client() const { return m_client; }

protected:
    explicit AnalyticsSDKBase(std::string service) : m_client(std::move(service)) {}
    /// "{0}-{1}-{2}" with the prefix, the millisecond time stamp and a random 0 to 99.
    static std::string OrderID(const std::string& prefix);

    AnalyticsClient m_client;

private:
    void LogAdded(const std::string& className) const;
};
