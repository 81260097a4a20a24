// A local ad network beside the publisher bridge, so that the facade's other outcomes can be
// run for real: told to fill, every ad plays to its end; to fail, no ad is available; to skip,
// the player closes every ad early, which earns no reward. It answers at once, like the bridge.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/ADPlatformBase.h"

class LocalAdNetwork : public ADPlatformBase {
public:
    enum class Mode { Fill, Fail, Skip };

    explicit LocalAdNetwork(Mode mode);

    /// "fill", "fail" or "skip"; none for another text.
    static std::optional<Mode> ParseMode(std::string_view text);

    bool CanShowRewardVideo() override { return mode_ != Mode::Fail; }
    bool CanShowInterstitial() override { return mode_ != Mode::Fail; }
    void ShowRewardVideo(std::function<void(bool)> callback, const std::string& position) override;
    void ShowInterstitial(std::function<void()> callback, const std::string& position) override;

    Mode mode() const { return mode_; }
    /// Ads asked for so far.
    int requests() const { return requests_; }

private:
    Mode mode_;
    int requests_ = 0;
};
