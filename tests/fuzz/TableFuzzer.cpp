// One table type (BRELKA_FUZZ_TABLE) through the table codec. Whatever the codec accepts must
// write back and read again as the same bytes, and its JSON dump must rebuild those bytes.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "data/BrelkaDataSerializer.h"
#include "data/DataError.h"
#include "data/TableJson.h"

namespace {

using Table = BRELKA_FUZZ_TABLE;
constexpr TableType kType = TableType::BRELKA_FUZZ_TABLE;

std::span<const std::uint8_t> AsBytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const BrelkaDataSerializer codec;
    std::shared_ptr<Table> table;
    try {
        table = codec.Deserialize<Table>(std::span<const std::uint8_t>(data, size));
    } catch (const DataError&) {
        return 0;
    }
    if (!table) {
        std::abort();
    }
    const std::string written = codec.SerializeToString(*table);
    // Our own output must read (a DataError here escapes and fails the run).
    const auto reread = codec.Deserialize<Table>(AsBytes(written));
    if (codec.SerializeToString(*reread) != written) {
        std::abort();
    }
    nlohmann::ordered_json dump;
    try {
        dump = TableJson::FromBytes(kType, AsBytes(written));
    } catch (const DataError&) {
        return 0;  // a float that JSON cannot show (NaN, infinity)
    }
    if (TableJson::ToBytes(kType, dump) != written) {
        std::abort();
    }
    return 0;
}
