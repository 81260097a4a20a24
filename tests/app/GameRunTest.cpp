/*
 * Plays complete runs of GameRun over five tiny level scenes and checks the status, the printed
 * text, the summaries and the files each run leaves. The fixture's constructor writes the scenes
 * to a temporary folder, Options points a run at that folder and registers the component that ends
 * a level, and Run gathers what came out. Scenes have to be on disk before Run is called, so a
 * test changes what gets loaded by writing another one first.
 */
#include "app/game/GameRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "events/EventManager.h"
#include "flow/GameController.h"
#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "save/GameSaver.h"
#include "support/WorldTest.h"

namespace brelka::test {
namespace {

/// Stands in for a level: once playing, it is won (or lost) after a number of game seconds.
class TimedLevel : public platform::Component {
public:
    float seconds = 1;
    bool lose = false;
    void Update() override {
        GameController* game = GameController::Instance();
        // Time spent waiting for the start does not count toward `seconds`.
        if (!game->IsPlaying())
            return;
        // Sums whole frames, so a level can end up to one frame later than `seconds`; the check on
        // gameTime allows 0.05 for that.
        held += world().time().deltaTime();
        if (held >= seconds)
            lose ? game->GameLose() : game->GameWin();
    }
    // Not registered as a field, so a scene cannot set it.
    float held = 0;
};

class GameRunTest : public ::testing::Test {
protected:
    GameRunTest() {
        std::filesystem::create_directories(assets_.path() / "scenes");
        // The game's own interface: the bot starts each level and leaves each result through
        // its panels' buttons.
        const char* levels[] = {"1", "1.5", "2", "0.5", "1"};
        // The index starts at 0 and the scene names at 1, so `i == 1` is Level2, whose fields
        // become {"seconds": 1.5, "lose": true}; the other four levels are won.
        for (int i = 0; i < 5; ++i)
            Scene("Level" + std::to_string(i + 1),
                  R"([{"name": "Arena", "components": [{"type": "TimedLevel", "fields": {"seconds": )" +
                      std::string(levels[i]) + (i == 1 ? R"(, "lose": true)" : "") + "}}]}]");
    }
    // `objects` is the text of a JSON array. The temporary stream closes at the end of the
    // statement, so the scene is completely written when this returns, and an earlier one of the
    // same name is replaced.
    void Scene(const std::string& name, const std::string& objects) {
        std::ofstream(assets_.path() / "scenes" / (name + ".scene.json"))
            << R"({"objects": )" << objects << "}";
    }
    RunOptions Options() {
        RunOptions o;
        o.extraAssetRoots = {assets_.path()};
        o.install = [](platform::World& world) {
            auto& registry = platform::ComponentRegistry::Of(world);
            // The field names here must match the keys the constructor writes into the scenes.
            registry.Register<TimedLevel>([](TimedLevel& t, platform::FieldVisitor& v) {
                platform::Field(v, "seconds", t.seconds);
                platform::Field(v, "lose", t.lose);
            });
        };
        return o;
    }
    struct Result {
        int status;
        std::string out, err;
        std::vector<LevelSummary> summaries;
    };
    // Takes the options by value because they are moved into GameRun; callers still read paths
    // such as `o.report` from their own copy afterwards.
    Result Run(RunOptions options) {
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        GameRun run(std::move(options));
        Result r;
        r.status = run.Run(out, err);
        r.out = Slurp(out);
        r.err = Slurp(err);
        r.summaries = run.summaries();
        return r;
    }
    // Rewinds first, since writing left the position at the end of the file. It also closes the
    // file, so each one can be read only once.
    static std::string Slurp(std::FILE* f) {
        std::rewind(f);
        std::string s;
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
            s.append(buf, n);
        std::fclose(f);
        return s;
    }

    TempDir assets_;
    // Reports, saves and recordings go here, apart from the scenes a run loads.
    TempDir work_;
};

TEST_F(GameRunTest, PlaysEveryLevelAndSummarisesEach) {
    RunOptions o = Options();
    o.report = work_.path() / "report.json";
    o.dataDir = work_.path() / "data";
    Result r = Run(o);
    ASSERT_EQ(r.status, GameRun::kOk) << r.err;
    ASSERT_EQ(r.summaries.size(), 5u) << r.out;
    const char* results[] = {"won", "lost", "won", "won", "won"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.summaries[i].levelId, 3010101 + i) << "the lost level is followed by the next one";
        EXPECT_EQ(r.summaries[i].result, results[i]);
        EXPECT_NE(r.out.find("level " + std::to_string(i + 1) + " (" + std::to_string(3010101 + i)),
                  std::string::npos);
    }
    EXPECT_NEAR(r.summaries[0].gameTime, 1.0, 0.05);
    std::ifstream in(o.report);
    nlohmann::json report = nlohmann::json::parse(in);
    ASSERT_EQ(report["levels"].size(), 5u);
    EXPECT_EQ(report["levels"][1]["result"], "lost");
    EXPECT_TRUE(std::filesystem::exists(o.dataDir / "SaveData_1")) << "the quit saves the record";
    EXPECT_TRUE(std::filesystem::exists(o.dataDir / "analytics" / "TalkingData.jsonl"));
}

// The replaying run gets neither seed nor level count and has the bot switched off, so equal
// output and three summaries mean that all of it came from the recording.
TEST_F(GameRunTest, AReplayReproducesTheRecordedRun) {
    RunOptions recordRun = Options();
    recordRun.levelCount = 3;
    recordRun.seed = 5;
    recordRun.record = work_.path() / "run.replay";
    Result recorded = Run(recordRun);
    ASSERT_EQ(recorded.status, GameRun::kOk) << recorded.err;

    RunOptions replayRun = Options();
    replayRun.replay = recordRun.record;
    replayRun.autoplay = false;
    Result replayed = Run(replayRun);
    ASSERT_EQ(replayed.status, GameRun::kOk) << replayed.err;
    EXPECT_EQ(replayed.out, recorded.out) << "same summaries and world hashes";
    EXPECT_EQ(replayed.summaries.size(), 3u);
}

TEST_F(GameRunTest, BadInputAndBadOptionsEndWithOneLineAndTheirStatus) {
    RunOptions tooMany = Options();
    tooMany.levelCount = 9;
    Result r = Run(tooMany);
    EXPECT_EQ(r.status, GameRun::kBadOptions);
    EXPECT_NE(r.err.find("--levels 9: the level table has 5 levels"), std::string::npos) << r.err;

    RunOptions badAds = Options();
    badAds.ads = "loud";
    EXPECT_EQ(Run(badAds).status, GameRun::kBadOptions);

    RunOptions noReplay = Options();
    noReplay.replay = work_.path() / "missing.replay";
    r = Run(noReplay);
    EXPECT_EQ(r.status, GameRun::kBadInput);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;

    // Written last because the scene stays in the asset folder and would affect later runs in this
    // test. Its component type is not registered.
    Scene("GameUI", R"([{"name": "UI", "components": [{"type": "NoSuchPanel"}]}])");
    r = Run(Options());
    EXPECT_EQ(r.status, GameRun::kBadInput);
    EXPECT_NE(r.err.find("cannot be loaded"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace brelka::test
