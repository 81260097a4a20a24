#include "data/TableJson.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "data/BrelkaDataSerializer.h"
#include "data/DataError.h"
#include "data/RowColumns.h"

namespace {

using Json = nlohmann::ordered_json;

/// A float as the shortest decimal that reads back as the same float, so 0.1f shows as 0.1.
double ShortestDouble(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    *result.ptr = '\0';
    return std::strtod(buffer, nullptr);
}

// ---------------------------------------------------------------------------------------------
// To JSON

struct ToJson {
    Json& out;
    void operator()(int, const char* name, int value) { out[name] = value; }
    void operator()(int, const char* name, float value) {
        if (!std::isfinite(value)) {
            throw DataError(std::string("column ") + name + " holds a value that JSON cannot show");
        }
        out[name] = ShortestDouble(value);
    }
    void operator()(int, const char* name, const std::optional<std::string>& value) {
        if (value) {
            out[name] = *value;
        }
    }
};

template <class Row>
Json RowToJson(const Row& row) {
    Json out = Json::object();
    RowColumns::Each(row, ToJson{out});
    if constexpr (std::is_same_v<Row, GAME_CONSTANT_DATA>) {
        out["INT_ARRAY"] = row.IntValues();
        Json floats = Json::array();
        for (float f : row.FloatValues()) {
            if (!std::isfinite(f)) {
                throw DataError("column FLOAT_ARRAY holds a value that JSON cannot show");
            }
            floats.push_back(ShortestDouble(f));
        }
        out["FLOAT_ARRAY"] = floats;
        Json strings = Json::array();
        for (const auto& s : row.StringValues()) {
            strings.push_back(s ? Json(*s) : Json(nullptr));
        }
        out["STRING_ARRAY"] = strings;
    }
    return out;
}

template <class Table>
Json TableToJson(const Table& table) {
    Json out = Json::array();
    for (const auto& [key, row] : table.Para) {
        Json entry = Json::object();
        entry["key"] = key;
        entry["row"] = row ? RowToJson(*row) : Json(nullptr);
        out.push_back(std::move(entry));
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// From JSON

[[noreturn]] void Fail(const std::string& where, const std::string& problem) {
    throw DataError(where + ": " + problem);
}

/// A value for an error text: scalars as written, arrays and objects by kind only (they may be
/// large, or nested deeper than writing them out could recurse).
std::string Shown(const Json& j) {
    if (j.is_structured()) {
        return j.is_array() ? "an array" : "an object";
    }
    return j.dump();
}

int IntFrom(const Json& j, const std::string& where) {
    if (j.is_number_integer()) {
        if (j.is_number_unsigned()) {
            const auto v = j.get<std::uint64_t>();
            if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
                return static_cast<int>(v);
            }
        } else {
            const auto v = j.get<std::int64_t>();
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                return static_cast<int>(v);
            }
        }
        Fail(where, "integer " + j.dump() + " does not fit in 32 bits");
    }
    Fail(where, "expected an integer, found " + Shown(j));
}

float FloatFrom(const Json& j, const std::string& where) {
    if (!j.is_number()) {
        Fail(where, "expected a number, found " + Shown(j));
    }
    const double d = j.get<double>();
    // From half an ulp above the largest float on, the value would round to infinity.
    if (!(std::abs(d) < 0x1.ffffffp127)) {
        Fail(where, "number " + j.dump() + " is out of the float range");
    }
    return static_cast<float>(d);
}

std::optional<std::string> StringFrom(const Json& j, const std::string& where) {
    if (j.is_null()) {
        return std::nullopt;
    }
    if (!j.is_string()) {
        Fail(where, "expected a string, found " + Shown(j));
    }
    return j.get<std::string>();
}

struct FromJson {
    const Json& in;
    const std::string& where;
    int& used;
    void operator()(int, const char* name, int& value) {
        if (auto it = in.find(name); it != in.end()) {
            value = IntFrom(*it, where + "." + name);
            ++used;
        }
    }
    void operator()(int, const char* name, float& value) {
        if (auto it = in.find(name); it != in.end()) {
            value = FloatFrom(*it, where + "." + name);
            ++used;
        }
    }
    void operator()(int, const char* name, std::optional<std::string>& value) {
        if (auto it = in.find(name); it != in.end()) {
            value = StringFrom(*it, where + "." + name);
            ++used;
        }
    }
};

template <class Element, class Convert>
std::shared_ptr<std::vector<Element>> ArrayFrom(const Json& row, const char* name, const std::string& where,
                                                int& used, Convert convert) {
    auto out = std::make_shared<std::vector<Element>>();
    auto it = row.find(name);
    if (it == row.end()) {
        return out;
    }
    ++used;
    const std::string at = where + "." + name;
    if (!it->is_array()) {
        Fail(at, "expected an array, found " + Shown(*it));
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        out->push_back(convert((*it)[i], at + "[" + std::to_string(i) + "]"));
    }
    return out;
}

template <class Row>
Row RowFromJson(const Json& in, const std::string& where) {
    if (!in.is_object()) {
        Fail(where, "expected an object or null, found " + Shown(in));
    }
    Row row;
    int used = 0;
    RowColumns::Each(row, FromJson{in, where, used});
    if constexpr (std::is_same_v<Row, GAME_CONSTANT_DATA>) {
        row.SetINT_ARRAY(ArrayFrom<int>(in, "INT_ARRAY", where, used, IntFrom));
        row.SetFLOAT_ARRAY(ArrayFrom<float>(in, "FLOAT_ARRAY", where, used, FloatFrom));
        row.SetSTRING_ARRAY(
            ArrayFrom<std::optional<std::string>>(in, "STRING_ARRAY", where, used, StringFrom));
    }
    if (used != static_cast<int>(in.size())) {
        // Name the first column that is not one of the row's: most likely a typo.
        Row probe;
        for (const auto& item : in.items()) {
            const std::string& name = item.key();
            bool known = false;
            RowColumns::Each(probe, [&](int, const char* column, auto&) { known = known || name == column; });
            if constexpr (std::is_same_v<Row, GAME_CONSTANT_DATA>) {
                known = known || name == "INT_ARRAY" || name == "FLOAT_ARRAY" || name == "STRING_ARRAY";
            }
            if (!known) {
                Fail(where, "unknown column \"" + name + "\"");
            }
        }
    }
    return row;
}

template <class Table>
Table TableFromJson(const Json& in) {
    if (!in.is_array()) {
        Fail("table", "expected an array of entries, found " + std::string(in.type_name()));
    }
    Table table;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const Json& entry = in[i];
        const std::string where = "entry " + std::to_string(i);
        if (!entry.is_object()) {
            Fail(where, "expected an object {\"key\": ..., \"row\": ...}");
        }
        for (const auto& [name, value] : entry.items()) {
            if (name != "key" && name != "row") {
                Fail(where, "unknown field \"" + name + "\"");
            }
        }
        auto keyIt = entry.find("key");
        if (keyIt == entry.end()) {
            Fail(where, "missing \"key\"");
        }
        const int key = IntFrom(*keyIt, where + ".key");
        std::optional<typename Table::Row> row;
        if (auto rowIt = entry.find("row"); rowIt != entry.end() && !rowIt->is_null()) {
            row = RowFromJson<typename Table::Row>(*rowIt, where + ".row");
        }
        if (!table.Para.Add(key, std::move(row))) {
            Fail(where + ".key", "duplicate key " + std::to_string(key));
        }
    }
    return table;
}

template <class F>
auto WithTable(TableType type, F&& f) {
    switch (type) {
        case TableType::LEVEL:
            return f(static_cast<LEVEL*>(nullptr));
        case TableType::ITEMS:
            return f(static_cast<ITEMS*>(nullptr));
        case TableType::ITEMS_TYPE:
            return f(static_cast<ITEMS_TYPE*>(nullptr));
        case TableType::GAME_CONSTANT:
            break;
    }
    return f(static_cast<GAME_CONSTANT*>(nullptr));
}

}  // namespace

nlohmann::ordered_json TableJson::FromBytes(TableType type, std::span<const std::uint8_t> bytes) {
    return WithTable(type, [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        const auto table = BrelkaDataSerializer().Deserialize<T>(bytes);
        return TableToJson(*table);
    });
}

std::string TableJson::FromBytesAsText(TableType type, std::span<const std::uint8_t> bytes) {
    const Json json = FromBytes(type, bytes);
    try {
        return json.dump(2);
    } catch (const nlohmann::json::exception& e) {
        throw DataError(std::string("a string of the table is not valid UTF-8 (") + e.what() + ")");
    }
}

std::string TableJson::ToBytes(TableType type, const nlohmann::ordered_json& json) {
    return WithTable(type, [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        return BrelkaDataSerializer().SerializeToString(TableFromJson<T>(json));
    });
}

std::string TableJson::SourceToBytes(TableType type, std::string_view text) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors, and numbers too large for a double.
        throw DataError(std::string("not valid JSON: ") + e.what());
    }
    return ToBytes(type, json);
}
