#include <gtest/gtest.h>

#include <brelka/BuildSettings.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/AnalyticsSDKManager.h"
#include "services/TalkingDataSDK.h"
#include "support/WorldTest.h"

namespace brelka::test {
namespace {

using nlohmann::ordered_json;

const char* const kServices[] = {"TalkingData", "GameAnalytics", "Adjust", "Facebook"};

class AnalyticsFanOutTest : public WorldTest {
protected:
    AnalyticsFanOutTest() : analytics(*AnalyticsSDKManager::Instance()) {}

    std::filesystem::path Outbox(const std::string& service) {
        return world().application().persistentDataPath() / "analytics" / (service + ".jsonl");
    }
    /// Every line of a service's outbox file, parsed.
    std::vector<ordered_json> Sent(const std::string& service) {
        std::vector<ordered_json> out;
        std::ifstream in(Outbox(service));
        for (std::string line; std::getline(in, line);)
            out.push_back(ordered_json::parse(line));
        return out;
    }
    /// {"call", "params"} of the lines each service received while f ran.
    std::map<std::string, std::vector<std::string>> During(const std::function<void()>& f) {
        std::map<std::string, std::size_t> before;
        for (const char* s : kServices)
            before[s] = Sent(s).size();
        f();
        std::map<std::string, std::vector<std::string>> out;
        for (const char* s : kServices) {
            std::vector<ordered_json> lines = Sent(s);
            for (std::size_t i = before[s]; i < lines.size(); ++i)
                out[s].push_back(lines[i]["call"].get<std::string>() + " " + lines[i]["params"].dump());
        }
        return out;
    }

    AnalyticsSDKManager& analytics;
};

TEST_F(AnalyticsFanOutTest, AdaptersAreMadeInFanOutOrderAndStartTheirServices) {
    ASSERT_EQ(analytics.sdks().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(analytics.sdks()[i]->client().service(), kServices[i]);
    EXPECT_EQ(Sent("TalkingData").at(0)["params"].dump(), R"({"appIdSet":true,"channel":"Android"})");
    EXPECT_EQ(Sent("GameAnalytics").at(0)["call"], "initialize");
    EXPECT_EQ(Sent("Adjust").at(0)["params"]["environment"], "production");
    std::vector<std::string> facebook;
    for (const auto& line : Sent("Facebook"))
        facebook.push_back(line["call"]);
    EXPECT_EQ(facebook, (std::vector<std::string>{"init", "activateApp"}));
    EXPECT_TRUE(Sent("Facebook").at(0)["params"].contains("locale"));
}

struct FanOutCase {
    const char* name;
    std::function<void(AnalyticsSDKManager&)> report;
    std::map<std::string, std::vector<std::string>> sent;
};

class AnalyticsEventsTest : public AnalyticsFanOutTest, public ::testing::WithParamInterface<FanOutCase> {};

TEST_P(AnalyticsEventsTest, EachAdapterReportsItsOwnEvents) {
    EXPECT_EQ(During([&] { GetParam().report(analytics); }), GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(
    Happenings, AnalyticsEventsTest,
    ::testing::Values(
        FanOutCase{
            "GameStart",
            [](auto& a) { a.GameStart(); },
            {{"TalkingData", {R"(customEvent {"eventId":"GameStart","params":null})"}},
             {"GameAnalytics", {R"(progressionEvent {"status":1,"progression":"event_start_game"})"}}}},
        FanOutCase{
            "LevelStart",
            [](auto& a) { a.LevelStart(4); },
            {{"TalkingData", {R"(customEvent {"eventId":"关卡开始","params":{"关卡":"4"}})"}},
             {"GameAnalytics", {R"(progressionEvent {"status":1,"progression":"event_start_level4"})"}}}},
        FanOutCase{
            "LevelComplete",
            [](auto& a) { a.LevelComplete(3, 0); },
            {{"TalkingData", {R"(customEvent {"eventId":"关卡完成","params":{"关卡":"3","分数":0}})"}},
             {"GameAnalytics", {R"(progressionEvent {"status":2,"progression":"event_finish_level3"})"}}}},
        FanOutCase{
            "LevelFail",
            [](auto& a) { a.LevelFail(50); },
            {{"TalkingData", {R"(customEvent {"eventId":"关卡失败","params":{"关卡":"50"}})"}},
             {"GameAnalytics", {R"(progressionEvent {"status":3,"progression":"event_fail_level50"})"}}}},
        FanOutCase{"LevelOutOfRange", [](auto& a) { a.LevelStart(51), a.LevelFail(0); }, {}},
        FanOutCase{"Shop",
                   [](auto& a) { a.ShopOpen(); },
                   {{"TalkingData", {R"(customEvent {"eventId":"打开商城","params":null})"}}}},
        FanOutCase{
            "AdBegin",
            [](auto& a) { a.AdBegin("home"); },
            {{"TalkingData",
              {R"(customEvent {"eventId":"ad_begin","params":{"ad_scene":"home","ad_reason":"","ad_sdk":""}})"}},
             {"GameAnalytics", {R"(adEvent {"action":2,"adType":2,"adNetwork":"","placement":"home"})"}}}},
        FanOutCase{
            "AdSuccess",
            [](auto& a) { a.AdSuccess("revive"); },
            {{"TalkingData",
              {R"(customEvent {"eventId":"ad_finished","params":{"ad_scene":"revive","ad_sdk":""}})"}},
             {"GameAnalytics", {R"(adEvent {"action":4,"adType":2,"adNetwork":"","placement":"revive"})"}}}},
        FanOutCase{
            "AdFail",
            [](auto& a) { a.AdFail("revive"); },
            {{"TalkingData",
              {R"(customEvent {"eventId":"ad_failed","params":{"ad_scene":"revive","failed_reason":"","ad_sdk":""}})"}},
             {"GameAnalytics", {R"(adEvent {"action":3,"adType":2,"adNetwork":"","placement":"revive"})"}}}},
        FanOutCase{
            "AdClick",
            [](auto& a) { a.AdClick("shop"); },
            {{"TalkingData",
              {R"(customEvent {"eventId":"ad_click","params":{"ad_scene":"shop","ad_sdk":""}})"}},
             {"GameAnalytics", {R"(adEvent {"action":1,"adType":2,"adNetwork":"","placement":"shop"})"}}}},
        FanOutCase{"CustomWithoutParameters",
                   [](auto& a) { a.CustomEvent("x", std::nullopt); },
                   {{"TalkingData", {R"(customEvent {"eventId":"x","params":null})"}}}},
        FanOutCase{"CustomDropsEmptyKeys",
                   [](auto& a) {
                       a.CustomEvent("y", std::vector<CustomEventArgs>{
                                              {"", "lost"}, {"n", 2}, {"item", ObjItem(7, 3)}});
                   },
                   {{"TalkingData",
                     {R"(customEvent {"eventId":"y","params":{"n":2,"item":{"itemID":7,"count":3}}})"}}}},
        FanOutCase{"CustomWithoutId", [](auto& a) { a.CustomEvent("", std::nullopt); }, {}}),
    [](const ::testing::TestParamInfo<FanOutCase>& info) { return std::string(info.param.name); });

TEST_F(AnalyticsFanOutTest, AnEmptyAccountIdTakesTheDeviceIdAsARegisteredAccount) {
    auto sent = During([&] { analytics.SetAccount("", "", "Brelka", "None"); });
    EXPECT_EQ(sent["GameAnalytics"], (std::vector<std::string>{R"(setCustomId {"id":""})"}));
    EXPECT_EQ(sent["TalkingData"].size(), 2u);
    EXPECT_EQ(sent.count("Adjust") + sent.count("Facebook"), 0u);
    auto& talkingData = static_cast<const TalkingDataSDK&>(*analytics.sdks()[0]);
    ASSERT_TRUE(talkingData.account());
    EXPECT_EQ(talkingData.accountID(), talkingData.DeviceId());
    EXPECT_FALSE(talkingData.accountID().empty());
    EXPECT_EQ(talkingData.account()->type, 1);
    EXPECT_EQ(talkingData.account()->gameServer, "Brelka");

    struct Case {
        const char* platform;
        int type;
    };
    for (Case c : {Case{"Wechat", 6}, Case{"FaceBook", 3}, Case{"facebook", 1}}) {
        analytics.SetAccount("p1", "Ann", "S", c.platform);
        EXPECT_EQ(talkingData.account()->type, c.type) << c.platform;
        EXPECT_EQ(talkingData.accountID(), "p1");
    }
}

TEST_F(AnalyticsFanOutTest, CustomEventLinesShowEveryParameterEvenWithoutKey) {
    console().Clear();
    analytics.CustomEvent("y", std::vector<CustomEventArgs>{{"", "lost"}, {"n", 2}});
    EXPECT_TRUE(console().Contains(
        "[Brelka] 自定义事件 事件名称 = y, 事件参数 = 参数名:  参数：lost    参数名:n  参数：2    "));
    console().Clear();
    analytics.CustomEvent("", std::nullopt);
    EXPECT_TRUE(console().entries().empty());
}

TEST_F(AnalyticsFanOutTest, ServiceIdsAreNeverWrittenOut) {
    analytics.SetAccount("", "", "Brelka", "None");
    analytics.GameStart();
    std::string everything;
    for (const auto& e : console().entries())
        everything += e.message + "\n";
    for (const char* s : kServices) {
        std::ifstream in(Outbox(s));
        everything.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (const char* id : {brelka::settings::kTalkingDataAppId, brelka::settings::kAdjustAppToken,
                           brelka::settings::kFacebookAppId})
        EXPECT_EQ(everything.find(id), std::string::npos) << "an id in clear";
    EXPECT_NE(
        everything.find("[Brelka] 添加数据分析SDK：TalkingDataSDK, SDK ID：********************************"),
        std::string::npos);
}

}  // namespace
}  // namespace brelka::test
