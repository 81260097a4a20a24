// brelka-data as a program: exit codes, outputs and the files it writes.
#include <brelka/BuildSettings.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Result {
    int code = -1;
    std::string out;
    std::string err;
};

class BrelkaDataTool : public ::testing::Test {
protected:
    BrelkaDataTool() {
        m_dir = fs::temp_directory_path() / ("brelka_data_tool_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    ~BrelkaDataTool() override { fs::remove_all(m_dir); }

    /// Runs brelka-data with the arguments (already quoted for the shell).
    Result Tool(const std::string& args) { return Shell(std::string("'") + BRELKA_DATA_EXE + "' " + args); }

    Result Shell(const std::string& command) {
        const fs::path out = m_dir / "stdout", err = m_dir / "stderr";
        const int status =
            std::system((command + " >'" + out.string() + "' 2>'" + err.string() + "'").c_str());
        Result run;
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = ReadFile(out);
        run.err = ReadFile(err);
        return run;
    }

    std::string Q(const fs::path& p) const { return "'" + p.string() + "'"; }
    fs::path Tmp(const std::string& name) const { return m_dir / name; }
    static fs::path Fixture(const std::string& name) { return fs::path(BRELKA_DATA_FIXTURES) / name; }
    static fs::path AppFixture(const std::string& name) { return fs::path(BRELKA_APP_FIXTURES) / name; }

    fs::path m_dir;
};

TEST_F(BrelkaDataTool, BuildOfADumpReproducesATableFileByteForByte) {
    const std::pair<const char*, const char*> files[] = {
        {"level.bin", "LEVEL"}, {"items.bin", "ITEMS"}, {"game_constant.bin", "GAME_CONSTANT"}};
    for (const auto& [name, type] : files) {
        SCOPED_TRACE(name);
        const Result dump = Tool("tables dump " + Q(Fixture(name)) + " --type " + type);
        ASSERT_EQ(dump.code, 0) << dump.err;
        std::ofstream(Tmp("dump.json")) << dump.out;
        const Result build =
            Tool("tables build " + Q(Tmp("dump.json")) + " " + Q(Tmp("rebuilt")) + " --type " + type);
        ASSERT_EQ(build.code, 0) << build.err;
        EXPECT_EQ(ReadFile(Tmp("rebuilt")), ReadFile(Fixture(name)));
    }
}

TEST_F(BrelkaDataTool, WritesTablesThatAStandardReaderDecodes) {
    const Result build =
        Tool("tables build " + Q(AppFixture("levels_edge.json")) + " " + Q(Tmp("LEVEL")) + " --type LEVEL");
    ASSERT_EQ(build.code, 0) << build.err;
    const Result decoded =
        Shell(std::string("'") + BRELKA_PROTOC + "' --proto_path='" + BRELKA_FIXTURE_PROTO_DIR +
              "' --decode=fixture.LEVEL tables.proto < " + Q(Tmp("LEVEL")));
    ASSERT_EQ(decoded.code, 0) << decoded.err;
    // A standard reader shows the entry without a row as an empty row: maps have no absent values.
    EXPECT_EQ(decoded.out, ReadFile(AppFixture("levels_edge.txtpb")));

    const Result dump = Tool("tables dump " + Q(Tmp("LEVEL")) + " --type LEVEL");
    ASSERT_EQ(dump.code, 0);
    EXPECT_NE(dump.out.find("\"row\": null"), std::string::npos) << dump.out;
}

TEST_F(BrelkaDataTool, ShipsAChainOfLevelsAndTheTwoCurrencies) {
    const Result levels =
        Tool("tables dump " + Q(fs::path(BRELKA_SHIPPED_TABLES) / "LEVEL") + " --type LEVEL");
    ASSERT_EQ(levels.code, 0) << levels.err;
    const Result items =
        Tool("tables dump " + Q(fs::path(BRELKA_SHIPPED_TABLES) / "ITEMS") + " --type ITEMS");
    ASSERT_EQ(items.code, 0) << items.err;
    EXPECT_NE(items.out.find("\"ID\": 2010101"), std::string::npos);
    EXPECT_NE(items.out.find("\"ID\": 2010102"), std::string::npos);
    // The chain itself is walked in the data tests; here: the first and the last level.
    EXPECT_NE(levels.out.find("\"key\": 3010101"), std::string::npos);
    EXPECT_NE(levels.out.find("\"NEXT_ID\": 0"), std::string::npos);
}

TEST_F(BrelkaDataTool, SaveEncodeAndDecodeRoundTripUnderEitherPassPhrase) {
    const Result encoded = Tool("save encode " + Q(AppFixture("record.json")) + " " + Q(Tmp("SaveData_1")));
    ASSERT_EQ(encoded.code, 0) << encoded.err;
    EXPECT_EQ(ReadFile(Tmp("SaveData_1")).substr(0, 3), "\xEF\xBB\xBF");
    const Result decoded = Tool("save decode " + Q(Tmp("SaveData_1")));
    ASSERT_EQ(decoded.code, 0) << decoded.err;
    EXPECT_EQ(decoded.out.substr(0, 37), R"({"name":"Player","saveTimeStamp":"176)");
    EXPECT_NE(decoded.out.find(R"("levelState":"Passed"}],"currentLevelID":3010102}})"), std::string::npos);

    const std::string other = " --passphrase-file " + Q(AppFixture("other.passphrase"));
    ASSERT_EQ(Tool("save encode " + Q(AppFixture("record.json")) + " " + Q(Tmp("other")) + other).code, 0);
    EXPECT_EQ(Tool("save decode " + Q(Tmp("other")) + other).out, decoded.out);
    const Result wrong = Tool("save decode " + Q(Tmp("other")));
    EXPECT_EQ(wrong.code, 1);
    EXPECT_NE(wrong.err.find("wrong pass phrase"), std::string::npos) << wrong.err;
}

TEST_F(BrelkaDataTool, BadInputAndBadUsageGiveOneLineAndTheirExitCodes) {
    std::ofstream(Tmp("garbage")) << "definitely not a save";
    // Nested far deeper than anything would write out again without running out of stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    std::ofstream(Tmp("deep_record.json")) << R"({"name":"x","extra":)" << deep << "}";
    std::ofstream(Tmp("deep_table.json")) << R"([{"key":1,"row":{"NAME":)" << deep << "}}]";
    std::ofstream(Tmp("huge.json")) << R"([{"key":1e400}])";
    struct Case {
        std::string args;
        int code;
        std::string message;
    };
    const Case cases[] = {
        {"tables dump " + Q(Tmp("missing")) + " --type LEVEL", 1, "missing: cannot read the file"},
        {"tables dump " + Q(AppFixture("truncated.bin")) + " --type LEVEL", 1,
         "truncated.bin: not a valid LEVEL table"},
        {"tables build " + Q(AppFixture("bad.json")) + " " + Q(Tmp("out")) + " --type LEVEL", 1,
         "bad.json: not valid JSON"},
        {"tables build " + Q(AppFixture("levels_edge.json")) + " " + Q(Tmp("out")) + " --type ITEMS", 1,
         "levels_edge.json: entry 0.row: unknown column \"NEXT_ID\""},
        {"tables dump " + Q(m_dir) + " --type LEVEL", 1, "cannot read the file"},
        {"save decode " + Q(m_dir), 1, "cannot read the file"},
        {"save decode " + Q(Tmp("garbage")), 1, "garbage: not a save file"},
        {"save decode " + Q(Tmp("garbage")) + " --passphrase-file " + Q(Tmp("nofile")), 1,
         "nofile: cannot read"},
        {"save encode " + Q(AppFixture("bad.json")) + " " + Q(Tmp("out")), 1, "bad.json: not valid JSON"},
        // A number beyond a double is refused like a syntax error.
        {"tables build " + Q(Tmp("huge.json")) + " " + Q(Tmp("out")) + " --type LEVEL", 1,
         "huge.json: not valid JSON"},
        {"save encode " + Q(Tmp("huge.json")) + " " + Q(Tmp("out")), 1, "huge.json: not valid JSON"},
        {"save encode " + Q(Tmp("deep_record.json")) + " " + Q(Tmp("out")), 1,
         "deep_record.json: not a player record: nested deeper than"},
        {"tables build " + Q(Tmp("deep_table.json")) + " " + Q(Tmp("out")) + " --type LEVEL", 1,
         "deep_table.json: entry 0.row.NAME: expected a string, found an array"},
        {"save encode " + Q(AppFixture("not_a_record.json")) + " " + Q(Tmp("out")), 1,
         "not_a_record.json: not a player record: record.gun.gunIndex: expected an integer"},
        {"tables dump " + Q(Tmp("x")) + " --type LEVELS", 2, "LEVELS"},
        {"tables dump", 2, "FILE"},
        {"tables", 2, ""},
        {"frobnicate", 2, ""},
        {"", 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Result run = Tool(c.args);
        EXPECT_EQ(run.code, c.code) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        if (c.code == 1) {
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        }
        EXPECT_FALSE(fs::exists(Tmp("out")));
    }
    EXPECT_EQ(Tool("--help").code, 0);
}

TEST_F(BrelkaDataTool, NeverPrintsThePassPhrase) {
    const std::string secret = brelka::settings::kSavePassphrase;
    ASSERT_FALSE(secret.empty());
    std::ofstream(Tmp("garbage")) << "AAAA";
    const std::string commands[] = {
        "save encode " + Q(AppFixture("record.json")) + " " + Q(Tmp("s")),
        "save decode " + Q(Tmp("s")),
        "save decode " + Q(Tmp("garbage")),
        "save decode " + Q(Tmp("s")) + " --passphrase-file " + Q(AppFixture("other.passphrase")),
        "save --help",
    };
    for (const auto& args : commands) {
        const Result run = Tool(args);
        EXPECT_EQ(run.out.find(secret), std::string::npos) << args;
        EXPECT_EQ(run.err.find(secret), std::string::npos) << args;
        EXPECT_EQ(run.err.find("other.pass\n"), std::string::npos) << args;
    }
}

}  // namespace
