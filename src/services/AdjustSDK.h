// The attribution adapter: it starts its service and reports no event.
// Outbox: analytics/Adjust.jsonl.
#pragma once

#include "services/AnalyticsSDKBase.h"

class AdjustSDK : public AnalyticsSDKBase {
public:
    void Init() override;
    void CustomEvent(const std::string&, const EventArgsList&) override {}

private:
    friend class AnalyticsSDKBase;
    AdjustSDK() : AnalyticsSDKBase("Adjust") {}
};
