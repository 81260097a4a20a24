#include "data/TableJson.h"

#include <gtest/gtest.h>

#include "DataTestUtil.h"
#include "data/DataError.h"

namespace {

using namespace datatest;
using Json = nlohmann::ordered_json;

std::string BuildError(TableType type, const char* json) {
    try {
        TableJson::ToBytes(type, Json::parse(json));
    } catch (const DataError& e) {
        return e.what();
    }
    return "no error";
}

TEST(TableJson, DumpsEntriesInFileOrderWithColumnsByName) {
    const Json json = TableJson::FromBytes(TableType::LEVEL, Fixture("level.bin"));
    ASSERT_EQ(json.size(), 3u);
    EXPECT_EQ(json[0]["key"], 3010101);
    EXPECT_EQ(json[0]["row"]["NAME"], "第一关");
    EXPECT_EQ(json[0]["row"]["DESCRIPTION"], "");
    EXPECT_EQ(json[2]["row"]["NEXT_ID"], -1);
    std::vector<std::string> columns;
    for (const auto& [name, value] : json[1]["row"].items()) {
        columns.push_back(name);
    }
    EXPECT_EQ(columns, (std::vector<std::string>{"ID", "NAME", "DESCRIPTION", "NEXT_ID", "CHAPTER_ID",
                                                 "INDEX", "SCENE", "ATLAS", "ICON", "COMMENT"}));

    const Json constants =
        TableJson::FromBytes(TableType::GAME_CONSTANT, Fixture("game_constant_packed.bin"));
    EXPECT_EQ(constants[0]["row"]["INT_ARRAY"], Json::parse("[1,-2,300]"));
    EXPECT_EQ(constants[0]["row"]["FLOAT_ARRAY"], Json::parse("[0.5,-0.25]"));
    EXPECT_EQ(constants[1]["row"]["STRING_ARRAY"], Json::array());
    EXPECT_FALSE(constants[1]["row"].contains("DESCRIPTION"));

    const Bytes keyOnly = B({0x0a, 0x02, 0x08, 0x09});
    EXPECT_EQ(TableJson::FromBytes(TableType::ITEMS, keyOnly), Json::parse(R"([{"key":9,"row":null}])"));
}

TEST(TableJson, BuildOfADumpGivesBackTheSameBytes) {
    const std::pair<TableType, const char*> files[] = {
        {TableType::LEVEL, "level.bin"},
        {TableType::ITEMS, "items.bin"},
        {TableType::GAME_CONSTANT, "game_constant.bin"},
    };
    for (const auto& [type, name] : files) {
        SCOPED_TRACE(name);
        const Bytes original = Fixture(name);
        const std::string text = TableJson::FromBytesAsText(type, original);
        EXPECT_EQ(ToBytes(TableJson::ToBytes(type, Json::parse(text))), original);
    }
    // An entry with a key and no row dumps as "row": null and builds back to the key alone.
    const Bytes keyOnly = B({0x0a, 0x02, 0x08, 0x09, 0x0a, 0x02, 0x08, 0x07});
    EXPECT_EQ(ToBytes(TableJson::ToBytes(TableType::LEVEL, TableJson::FromBytes(TableType::LEVEL, keyOnly))),
              keyOnly);
    // Floats show as their shortest form and still come back to the same bits.
    const char* floats =
        R"([{"key":1,"row":{"ID":1,"FLOAT_VALUE":0.1,"FLOAT_ARRAY":[3.4028235e38,-1e-45]}}])";
    const std::string bytes = TableJson::ToBytes(TableType::GAME_CONSTANT, Json::parse(floats));
    const Json dumped = TableJson::FromBytes(TableType::GAME_CONSTANT, ToBytes(bytes));
    EXPECT_EQ(dumped[0]["row"]["FLOAT_VALUE"].dump(), "0.1");
    EXPECT_EQ(TableJson::ToBytes(TableType::GAME_CONSTANT, dumped), bytes);
}

TEST(TableJson, BuildNamesTheEntryAndColumnOfBadInput) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"key":1})", "table: expected an array of entries"},
        {R"([{"row":{}}])", "entry 0: missing \"key\""},
        {R"([{"key":1},{"key":1}])", "entry 1.key: duplicate key 1"},
        {R"([{"key":1,"row":{"NAME":5}}])", "entry 0.row.NAME: expected a string, found 5"},
        {R"([{"key":1,"row":{"NAME":[[1]]}}])", "entry 0.row.NAME: expected a string, found an array"},
        {R"([{"key":1,"row":{"ID":"7"}}])", "entry 0.row.ID: expected an integer"},
        {R"([{"key":1,"row":{"ID":1.5}}])", "entry 0.row.ID: expected an integer"},
        {R"([{"key":4294967296}])", "entry 0.key: integer 4294967296 does not fit in 32 bits"},
        {R"([{"key":1,"row":{"NAEM":"x"}}])", "entry 0.row: unknown column \"NAEM\""},
        {R"([{"key":1,"rows":{}}])", "entry 0: unknown field \"rows\""},
        {R"([{"key":1,"row":[]}])", "entry 0.row: expected an object or null"},
    };
    for (const auto& [json, expected] : cases) {
        const std::string error = BuildError(TableType::LEVEL, json);
        EXPECT_NE(error.find(expected), std::string::npos) << json << " gave: " << error;
    }
    EXPECT_NE(BuildError(TableType::GAME_CONSTANT, R"([{"key":1,"row":{"INT_ARRAY":[1,"x"]}}])")
                  .find("entry 0.row.INT_ARRAY[1]: expected an integer"),
              std::string::npos);
    EXPECT_NE(
        BuildError(TableType::GAME_CONSTANT, R"([{"key":1,"row":{"FLOAT_VALUE":1e39}}])").find("float range"),
        std::string::npos);
}

TEST(TableJson, DumpReportsStringsThatAreNotUtf8) {
    const Bytes badName = Entry(1, B({0x08, 0x01, 0x12, 0x01, 0xff}));
    try {
        TableJson::FromBytesAsText(TableType::LEVEL, badName);
        FAIL() << "no error";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("not valid UTF-8"), std::string::npos) << e.what();
    }
}

TEST(TableJson, KnowsTheFourTableTypeNames) {
    EXPECT_EQ(ParseTableType("LEVEL"), TableType::LEVEL);
    EXPECT_EQ(ParseTableType("ITEMS_TYPE"), TableType::ITEMS_TYPE);
    EXPECT_EQ(ParseTableType("GAME_CONSTANT"), TableType::GAME_CONSTANT);
    EXPECT_EQ(ParseTableType("level"), std::nullopt);
    EXPECT_EQ(ParseTableType("LEVEL_DATA"), std::nullopt);
}

}  // namespace
