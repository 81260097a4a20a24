#pragma once

/// The kinds of ad the facade shows.
enum class AdType { RewardVideo = 0, Interstitial = 1 };
