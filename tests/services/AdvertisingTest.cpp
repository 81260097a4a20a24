#include "services/Advertising.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/ADPlatformBase.h"
#include "services/AnalyticsSDKManager.h"
#include "services/LocalAdNetwork.h"
#include "services/TumbixInterface.h"
#include "support/WorldTest.h"

namespace brelka::test {
namespace {

/// A back end that keeps the completion for the test to call.
class HeldAd : public IAdvertiseSDK {
public:
    void ShowRewardVideo(std::function<void(bool)> callback, const std::string&) override {
        reward = callback;
    }
    void ShowInterstitial(std::function<void()> callback, const std::string&) override { plain = callback; }
    std::function<void(bool)> reward;
    std::function<void()> plain;
};

class AdvertisingTest : public WorldTest {
protected:
    AdvertisingTest() : ads(*Advertising::Instance()) { AnalyticsSDKManager::Instance(); }
    /// The ad happenings GameAnalytics received: "action placement".
    std::vector<std::string> AdEvents() {
        std::vector<std::string> out;
        for (const auto& c : AnalyticsSDKManager::Instance()->sdks()[1]->client().calls())
            if (c.call == "adEvent")
                out.push_back(std::to_string(c.params["action"].get<int>()) + " " +
                              c.params["placement"].get<std::string>());
        return out;
    }
    Advertising& ads;
};

TEST_F(AdvertisingTest, BridgeRewardsAtOnceAndTheCallerHearsOnTheNextFrame) {
    TumbixInterface::Init();
    std::vector<bool> results;
    ads.ShowRewardVideo("P", [&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{"1 P", "2 P", "4 P"})) << "click, show, reward, at once";
    EXPECT_TRUE(results.empty()) << "not during the call";
    EXPECT_FLOAT_EQ(world().time().timeScale(), 1.0f);
    Frames(1);
    EXPECT_EQ(results, (std::vector<bool>{true}));
    EXPECT_FALSE(ads.adData().isPlaying);
    Frames(2);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(AdvertisingTest, OneAdAtATime) {
    auto held = std::make_shared<HeldAd>();
    ads.SetSDK(held);
    int firstCalls = 0, secondCalls = 0;
    ads.ShowRewardVideo("first", [&](bool) { ++firstCalls; });
    console().Clear();
    ads.ShowRewardVideo("second", [&](bool) { ++secondCalls; });
    ads.ShowInterstitial("third", [&] { ++secondCalls; });
    EXPECT_TRUE(console().Contains("[Brelka] 当前已有广告正在播放 Position = first"));
    held->reward(true);
    Frames(2);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{"1 first", "2 first", "4 first"}));
}

TEST_F(AdvertisingTest, InterstitialReportsOnlyItsEnd) {
    TumbixInterface::Init();
    int calls = 0;
    ads.ShowInterstitial("break", [&] { ++calls; });
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{"4 break"}));
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(AdvertisingTest, WithoutABackEndOnlyTheClickIsReportedAndTheFacadeStaysIdle) {
    bool called = false;
    ads.ShowRewardVideo("P", [&](bool) { called = true; });
    ads.ShowRewardVideo("Q", [&](bool) { called = true; });
    Frames(2);
    EXPECT_FALSE(called);
    EXPECT_FALSE(ads.adData().isPlaying);
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{"1 P", "1 Q"})) << "the second request was accepted too";
}

TEST_F(AdvertisingTest, ACompletionWhileIdleChangesNothing) {
    ads.OnRewardVideoFinished(true);
    Frames(1);
    EXPECT_FALSE(ads.adData().isFinished);
    EXPECT_TRUE(AdEvents().empty());
}

TEST_F(AdvertisingTest, TheLocalNetworkFillsFailsOrIsSkipped) {
    struct Case {
        LocalAdNetwork::Mode mode;
        bool rewarded;
        const char* event;  // what GameAnalytics hears at the end
    };
    const Case cases[] = {{LocalAdNetwork::Mode::Fill, true, "4 P"},
                          {LocalAdNetwork::Mode::Fail, false, "3 P"},
                          {LocalAdNetwork::Mode::Skip, false, "3 P"}};
    for (const Case& c : cases) {
        auto network = std::make_shared<LocalAdNetwork>(c.mode);
        ads.SetSDK(network);
        std::optional<bool> result;
        std::size_t before = AdEvents().size();
        ads.ShowRewardVideo("P", [&](bool ok) { result = ok; });
        Frames(1);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, c.rewarded);
        EXPECT_EQ(AdEvents().back(), c.event);
        EXPECT_EQ(AdEvents().size() - before, 3u);
        EXPECT_EQ(network->requests(), 1);
        EXPECT_EQ(network->Platform(), ADPlatform::AnyThink) << "it finds its ids in the platform table";
    }
}

TEST_F(AdvertisingTest, ANetworkMissingFromThePlatformTableIsAnError) {
    class UnionAds : public ADPlatformBase {
    public:
        UnionAds() : ADPlatformBase(ADPlatform::Union) {}
        void ShowRewardVideo(std::function<void(bool)>, const std::string&) override {}
        void ShowInterstitial(std::function<void()>, const std::string&) override {}
    } ads;
    EXPECT_FALSE(ads.platformData());
    EXPECT_TRUE(console().Contains("[Brelka] 没有填充平台信息：Union", platform::LogType::Error));
}

}  // namespace
}  // namespace brelka::test
