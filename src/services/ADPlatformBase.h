#pragma once

#include <optional>

#include "services/AdPlatformData.h"
#include "services/IAdvertiseSDK.h"

/// Base of an adapter for one ad network: it finds the network's ids in the platform table.
class ADPlatformBase : public IAdvertiseSDK {
public:
    /// Logs an error naming the network when the table has no entry for it.
    explicit ADPlatformBase(ADPlatform platform);

    /// The network's ids, or none when the table lacks them.
    const std::optional<AdPlatformData>& platformData() const { return m_platfromData; }
    ADPlatform Platform() const { return m_platfromData ? m_platfromData->m_platform : ADPlatform::None; }

    virtual bool CanShowRewardVideo() { return true; }
    virtual bool CanShowInterstitial() { return true; }

protected:
    std::optional<AdPlatformData> m_platfromData;
};
