#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>

#include "data/TableType.h"

/// The editable JSON form of a table file: an array of entries in file order, each
/// {"key": K, "row": {...}} with the row's columns under their names (absent strings left out,
/// arrays as arrays) or "row": null for an entry without a row.
class TableJson {
public:
    TableJson() = delete;

    /// The JSON form of a table file. Throws DataError when the bytes are not a valid table of
    /// that type.
    static nlohmann::ordered_json FromBytes(TableType type, std::span<const std::uint8_t> bytes);

    /// FromBytes as indented text. Throws DataError (also for strings that are not UTF-8).
    static std::string FromBytesAsText(TableType type, std::span<const std::uint8_t> bytes);

    /// The table file written by our codec from the JSON form. Throws DataError naming the
    /// entry and column for anything that does not fit (wrong type, unknown column, duplicate
    /// key, an integer outside 32 bits). Converting the JSON of a file that our codec wrote
    /// gives back the same bytes.
    static std::string ToBytes(TableType type, const nlohmann::ordered_json& json);

    /// ToBytes of a table source as text (what brelka-data reads). Throws DataError, also for
    /// text that is not JSON.
    static std::string SourceToBytes(TableType type, std::string_view text);
};
