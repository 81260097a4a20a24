#include "services/AnalyticsSDKManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/WorldTest.h"

namespace brelka::test {
namespace {

struct ReportCase {
    const char* name;
    std::function<void(AnalyticsSDKManager&)> report;
    std::vector<std::string> lines;
};

class AnalyticsReportTest : public WorldTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(AnalyticsReportTest, ReportWritesItsDebugLines) {
    AnalyticsSDKManager& analytics = *AnalyticsSDKManager::Instance();
    console().Clear();  // the adapters' own lines on creation
    GetParam().report(analytics);
    std::vector<std::string> lines;
    for (const auto& e : console().entries()) {
        EXPECT_EQ(e.type, platform::LogType::Log);
        lines.push_back(e.message.substr(e.message.find("]: ") + 3));
    }
    EXPECT_EQ(lines, GetParam().lines);
}

const char* const kNoIndex = " 没有通过StartGame进入游戏，不知道关卡索引";
const char* const kTooHigh = " 关卡数据过多，超出统计范围";

INSTANTIATE_TEST_SUITE_P(
    Reports, AnalyticsReportTest,
    ::testing::Values(
        ReportCase{"StartFirst",
                   [](auto& a) { a.LevelStart(1); },
                   {"[Brelka] 进入关卡!! level idx = 1",
                    "<color=#FF0000> [TalkingData] 关卡开始!! eventID:关卡开始 关卡:1 </color>"}},
        ReportCase{"StartLast",
                   [](auto& a) { a.LevelStart(50); },
                   {"[Brelka] 进入关卡!! level idx = 50",
                    "<color=#FF0000> [TalkingData] 关卡开始!! eventID:关卡开始 关卡:50 </color>"}},
        ReportCase{"StartZero",
                   [](auto& a) { a.LevelStart(0); },
                   {"[Brelka] 进入关卡!! level idx = 0", std::string("[Brelka] LevelStart") + kNoIndex}},
        ReportCase{"StartBeyond",
                   [](auto& a) { a.LevelStart(51); },
                   {"[Brelka] 进入关卡!! level idx = 51", std::string("[Brelka] LevelStart") + kTooHigh}},
        ReportCase{"Complete",
                   [](auto& a) { a.LevelComplete(12, 0); },
                   {"[Brelka] 关卡胜利!! level idx = 12 score = 0",
                    "<color=#FF0000> [TalkingData] 关卡完成!! eventID:关卡完成 关卡:12  分数：0 </color>"}},
        ReportCase{"CompleteNegative",
                   [](auto& a) { a.LevelComplete(-4, 9); },
                   {"[Brelka] 关卡胜利!! level idx = -4 score = 9",
                    std::string("[Brelka] LevelComplete") + kNoIndex}},
        ReportCase{"CompleteBeyond",
                   [](auto& a) { a.LevelComplete(99, 0); },
                   {"[Brelka] 关卡胜利!! level idx = 99 score = 0",
                    std::string("[Brelka] LevelComplete") + kTooHigh}},
        ReportCase{"Fail",
                   [](auto& a) { a.LevelFail(5); },
                   {"[Brelka] 关卡失败!! level idx = 5",
                    "<color=#FF0000> [TalkingData] 关卡失败!! eventID:关卡失败 关卡:5</color>"}},
        ReportCase{"FailZero",
                   [](auto& a) { a.LevelFail(0); },
                   {"[Brelka] 关卡失败!! level idx = 0", std::string("[Brelka] LevelFail") + kNoIndex}},
        ReportCase{"FailBeyond",
                   [](auto& a) { a.LevelFail(51); },
                   {"[Brelka] 关卡失败!! level idx = 51", std::string("[Brelka] LevelFail") + kTooHigh}},
        ReportCase{"Shop", [](auto& a) { a.ShopOpen(); }, {"[Brelka] 打开商城界面"}}),
    [](const ::testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brelka::test
