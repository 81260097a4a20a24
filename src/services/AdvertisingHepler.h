#pragma once

#include <vector>

#include "services/AdPlatformData.h"

/// The table of ad-network ids: one entry, AnyThink, filled from the build settings.
class AdvertisingHepler {
public:
    AdvertisingHepler() = delete;

    static const std::vector<AdPlatformData>& SDKDatas();
    /// The first entry for the network, or null.
    static const AdPlatformData* GetPlatformData(ADPlatform platform);
};
