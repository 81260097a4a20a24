// The JSON table sources of brelka-data, as every table type. A source that builds must dump
// to JSON that builds the same bytes again.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "data/DataError.h"
#include "data/TableJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (TableType type :
         {TableType::LEVEL, TableType::ITEMS, TableType::ITEMS_TYPE, TableType::GAME_CONSTANT}) {
        std::string bytes;
        try {
            bytes = TableJson::SourceToBytes(type, text);
        } catch (const DataError&) {
            continue;
        }
        const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                 bytes.size());
        // The sources take only finite numbers and whole strings: their tables always dump.
        const std::string dump = TableJson::FromBytesAsText(type, span);
        if (TableJson::SourceToBytes(type, dump) != bytes) {
            std::abort();
        }
    }
    return 0;
}
