// The social-network app-events adapter: it starts its service, reports an app activation once
// the service is ready, and reports no event. Outbox: analytics/Facebook.jsonl.
#pragma once

#include "services/AnalyticsSDKBase.h"

class FacebookSDK : public AnalyticsSDKBase {
public:
    void Init() override;
    void CustomEvent(const std::string&, const EventArgsList&) override {}
    /// The service's completion of its initialisation.
    void OnInitComplete();

private:
    friend class AnalyticsSDKBase;
    FacebookSDK() : AnalyticsSDKBase("Facebook") {}
};
