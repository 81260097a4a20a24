#pragma once

#include <string>

#include "services/ADPlatform.h"

/// The ids of the game's account at one ad network (build settings).
struct AdPlatformData {
    explicit AdPlatformData(ADPlatform platform) : m_platform(platform) {}

    ADPlatform m_platform;
    std::string m_appKey;
    std::string m_appID;
    std::string m_rewardAdID;
    std::string m_interstitialAdID;
};
