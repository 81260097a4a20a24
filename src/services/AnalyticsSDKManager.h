// The one entry point for analytics. The game reports its start, level progress, shop visits
// and ad happenings here; each report is first written to the debug log, then handed to the
// four adapters in a fixed order: TalkingData, GameAnalytics, Adjust, Facebook. Level reports
// outside 1 to 50 are not passed on.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/MonoSingleton.h"
#include "services/AnalyticsSDKBase.h"

class AnalyticsSDKManager : public BK::MonoSingleton<AnalyticsSDKManager> {
public:
    AnalyticsSDKManager() = default;

    /// Creates the four adapters (which start their services), in fan-out order.
    void Awake() override;

    void SetAccount(const std::string& accountID, const std::string& accountName,
                    const std::string& serverName, const std::string& loginPlatform);
    /// The application has started.
    void GameStart();
    /// A level (its index in the level table, 1 to 50) has begun.
    void LevelStart(int idx);
    /// A level has been won; score is always 0 in this game.
    void LevelComplete(int idx, int score);
    /// A level has been lost.
    void LevelFail(int idx);
    /// An ad at the position adScene begins, ends well, fails, or its page is opened.
    void AdBegin(const std::string& adScene);
    void AdSuccess(const std::string& adScene);
    void AdFail(const std::string& adScene);
    void AdClick(const std::string& adScene);
    /// The gun shop has been opened.
    void ShopOpen();
    /// A named event; nothing at all for an empty id.
    void CustomEvent(const std::string& eventID, const EventArgsList& parameters);
    /// "参数名:{key}  参数：{value}    " for each parameter; empty for none.
    static std::string EventArgsToString(const EventArgsList& parameters);
    /// Writes its debug line only; the game does not call it.
    void Init();

    /// The adapters in fan-out order.
    const std::vector<std::unique_ptr<AnalyticsSDKBase>>& sdks() const { return m_sdks; }

private:
    /// Writes why idx is not reported and answers false, or answers true for 1 to 50.
    static bool InReportRange(std::string_view operation, int idx);
    template <class F>
    void ForEach(F&& f) {
        for (auto& sdk : m_sdks)
            f(*sdk);
    }

    std::vector<std::unique_ptr<AnalyticsSDKBase>> m_sdks;
};
