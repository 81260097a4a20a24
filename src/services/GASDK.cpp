#include "services/GASDK.h"

#include "platform/core/Format.h"

void GASDK::Init() {
    m_client.Send("initialize");
}

void GASDK::SetAccount(const std::string& accountID, const std::string&, const std::string&,
                       const std::string&) {
    m_client.Send("setCustomId", {{"id", accountID}});
}

void GASDK::Progression(ProgressionStatus status, const std::string& name) {
    m_client.Send("progressionEvent", {{"status", static_cast<int>(status)}, {"progression", name}});
}

void GASDK::Ad(AdAction action, const std::string& network, const std::string& placement) {
    m_client.Send("adEvent", {{"action", static_cast<int>(action)},
                              {"adType", kRewardedVideo},
                              {"adNetwork", network},
                              {"placement", placement}});
}

void GASDK::OnGameStart() {
    Progression(Start, "event_start_game");
}

void GASDK::OnLevelStart(const std::string& idx) {
    Progression(Start, platform::Format("event_start_level{0}", idx));
}

void GASDK::OnLevelCompleted(const std::string& idx, int) {
    Progression(Complete, platform::Format("event_finish_level{0}", idx));
}

void GASDK::OnLevelFailed(const std::string& idx) {
    Progression(Fail, platform::Format("event_fail_level{0}", idx));
}

void GASDK::OnAdBegin(const std::string& adScene, const std::string&, const std::string& adSDKName) {
    Ad(Show, adSDKName, adScene);
}

void GASDK::OnAdFinished(const std::string& adScene, const std::string& adSDKName) {
    Ad(RewardReceived, adSDKName, adScene);
}

void GASDK::OnAdFailed(const std::string& adScene, const std::string&, const std::string& adSDKName) {
    Ad(FailedShow, adSDKName, adScene);
}

void GASDK::OnAdClicked(const std::string& adScene, const std::string& sdkName) {
    Ad(Clicked, sdkName, adScene);
}
