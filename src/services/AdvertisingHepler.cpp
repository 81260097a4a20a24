#include "services/AdvertisingHepler.h"

#include <brelka/BuildSettings.h>

const char* ToString(ADPlatform platform) {
    switch (platform) {
        case ADPlatform::None:
            return "None";
        case ADPlatform::EngineAds:
            return "EngineAds";
        case ADPlatform::Union:
            return "Union";
        case ADPlatform::AnyThink:
            return "AnyThink";
    }
    return "None";
}

const std::vector<AdPlatformData>& AdvertisingHepler::SDKDatas() {
    static const std::vector<AdPlatformData> datas = [] {
        AdPlatformData anyThink(ADPlatform::AnyThink);
        anyThink.m_appKey = brelka::settings::kAnyThinkAppKey;
        anyThink.m_appID = brelka::settings::kAnyThinkAppId;
        anyThink.m_rewardAdID = brelka::settings::kAnyThinkRewardId;
        anyThink.m_interstitialAdID = brelka::settings::kAnyThinkInterstitialId;
        return std::vector<AdPlatformData>{anyThink};
    }();
    return datas;
}

const AdPlatformData* AdvertisingHepler::GetPlatformData(ADPlatform platform) {
    for (const AdPlatformData& data : SDKDatas())
        if (data.m_platform == platform)
            return &data;
    return nullptr;
}
