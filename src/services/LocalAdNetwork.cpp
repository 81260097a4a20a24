#include "services/LocalAdNetwork.h"

#include "diagnostics/Debugger.h"

namespace {
const char* ModeName(LocalAdNetwork::Mode mode) {
    switch (mode) {
        case LocalAdNetwork::Mode::Fill:
            return "fill";
        case LocalAdNetwork::Mode::Fail:
            return "fail";
        case LocalAdNetwork::Mode::Skip:
            return "skip";
    }
    return "fill";
}
}  // namespace

LocalAdNetwork::LocalAdNetwork(Mode mode) : ADPlatformBase(ADPlatform::AnyThink), mode_(mode) {}

std::optional<LocalAdNetwork::Mode> LocalAdNetwork::ParseMode(std::string_view text) {
    if (text == "fill")
        return Mode::Fill;
    if (text == "fail")
        return Mode::Fail;
    if (text == "skip")
        return Mode::Skip;
    return std::nullopt;
}

void LocalAdNetwork::ShowRewardVideo(std::function<void(bool)> callback, const std::string& position) {
    ++requests_;
    BK::Debugger::LogDebug("[LocalAds] rewarded video {0} position:{1}", ModeName(mode_), position);
    if (callback)
        callback(mode_ == Mode::Fill);
}

void LocalAdNetwork::ShowInterstitial(std::function<void()> callback, const std::string& position) {
    ++requests_;
    BK::Debugger::LogDebug("[LocalAds] interstitial {0} position:{1}", ModeName(mode_), position);
    // An interstitial carries no result: closed early or not, it has ended.
    if (callback)
        callback();
}
