// The game-analytics adapter with progression and ad events: game start and the levels become
// progression events, the four ad happenings ad events; everything else is ignored.
// Outbox: analytics/GameAnalytics.jsonl.
#pragma once

#include "services/AnalyticsSDKBase.h"

class GASDK : public AnalyticsSDKBase {
public:
    /// Progression status codes of the service.
    enum ProgressionStatus { Start = 1, Complete = 2, Fail = 3 };
    /// Ad actions and types of the service.
    enum AdAction { Clicked = 1, Show = 2, FailedShow = 3, RewardReceived = 4 };
    static constexpr int kRewardedVideo = 2;

    void Init() override;
    void SetAccount(const std::string& accountID, const std::string& accountName,
                    const std::string& serverName, const std::string& loginPlatform) override;
    void OnGameStart() override;
    void OnLevelStart(const std::string& idx) override;
    void OnLevelCompleted(const std::string& idx, int score) override;
    void OnLevelFailed(const std::string& idx) override;
    void OnAdBegin(const std::string& adScene, const std::string& reason,
                   const std::string& adSDKName) override;
    void OnAdFinished(const std::string& adScene, const std::string& adSDKName) override;
    void OnAdFailed(const std::string& adScene, const std::string& failedReason,
                    const std::string& adSDKName) override;
    void OnAdClicked(const std::string& adScene, const std::string& sdkName) override;
    void OnLevelUp(int) override {}
    void OnUpgrade(const std::string&, const ObjItem&) override {}
    void CustomEvent(const std::string&, const EventArgsList&) override {}

private:
    friend class AnalyticsSDKBase;
    GASDK() : AnalyticsSDKBase("GameAnalytics") {}
    void Progression(ProgressionStatus status, const std::string& name);
    void Ad(AdAction action, const std::string& network, const std::string& placement);
};
