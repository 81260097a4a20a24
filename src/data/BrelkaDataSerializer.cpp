/*
 * Reads and writes the game's data tables, their rows and their map entries in the protobuf wire
 * format. The keyed calls at the end turn a type number into a concrete type and pass on to the
 * Read and Write overloads. A table read goes through ReadTable, ReadEntryFields and ReadRow, each
 * nested message being fenced by a limit on the shared reader that tells ForEachField where to
 * stop. Writing mirrors this, with each nested message encoded to a string first to learn its
 * length. Malformed input ends in a DataError raised by Fail.
 */
#include "data/BrelkaDataSerializer.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/wire_format_lite.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <functional>

#include "data/DataError.h"
#include "data/RowColumns.h"

namespace {

using google::protobuf::internal::WireFormatLite;
using Reader = BrelkaDataSerializer::Reader;
using Writer = BrelkaDataSerializer::Writer;
using WireType = WireFormatLite::WireType;

constexpr WireType kVarint = WireFormatLite::WIRETYPE_VARINT;
constexpr WireType kFixed32 = WireFormatLite::WIRETYPE_FIXED32;
constexpr WireType kDelimited = WireFormatLite::WIRETYPE_LENGTH_DELIMITED;

// ---------------------------------------------------------------------------------------------
// Reading

/// Where a read is: the message and field, for error texts.
struct Field {
    // Plain pointers that are not owned; the text must outlive the Field.
    const char* message;
    // Null when no particular field is concerned; Fail then prints the message name alone.
    const char* name;
    // Zero leaves the number out of the error text.
    int number;
};

// Builds texts such as "GAME_CONSTANT_DATA.INT_ARRAY (field 6) at byte 40: truncated or malformed
// varint". The byte is where the reader stands now, which can be past the start of the field.
[[noreturn]] void Fail(const Reader& in, const Field& field, const std::string& problem) {
    std::string where = std::string(field.message);
    if (field.name != nullptr) {
        where += std::string(".") + field.name;
    }
    if (field.number > 0) {
        where += " (field " + std::to_string(field.number) + ")";
    }
    throw DataError(where + " at byte " + std::to_string(in.CurrentPosition()) + ": " + problem);
}

// A tag holds the field number above its low three bits and the wire type in them: 50 is 6 * 8 +
// 2, field 6 with wire type 2.
int FieldNumber(std::uint32_t tag) {
    return static_cast<int>(WireFormatLite::GetTagFieldNumber(tag));
}
WireType TagWireType(std::uint32_t tag) {
    return WireFormatLite::GetTagWireType(tag);
}

/// Calls onField(tag) for every field up to the end of the current message: the reader's limit,
/// or the end of the data when no limit is set.
template <class F>
void ForEachField(Reader& in, const char* message, F&& onField) {
    for (;;) {
        // BytesUntilLimit is -1 when no limit is set, so zero means exactly that the limit has
        // been reached.
        if (in.BytesUntilLimit() == 0) {
            return;
        }
        const std::uint32_t tag = in.ReadTag();
        if (tag == 0) {
            // ReadTag gives 0 for a clean end of data, for a broken tag and for a literal zero.
            // Only the clean end is accepted, and only without a limit; under a limit the message
            // still owes bytes.
            if (in.BytesUntilLimit() < 0 && in.ConsumedEntireMessage()) {
                return;
            }
            Fail(in, {message, nullptr, 0}, "malformed field header (truncated, or field number 0)");
        }
        // Tags 1 to 7 are not zero, yet their field number is, so the check above does not catch
        // them.
        if (FieldNumber(tag) == 0) {
            Fail(in, {message, nullptr, 0}, "field number 0 is not allowed");
        }
        // The callback must consume the whole payload, or the next round would take payload bytes
        // for a tag.
        onField(tag);
    }
}

void Skip(Reader& in, const char* message, std::uint32_t tag) {
    // SkipField also returns false for an end-group tag with no group open, so that is reported as
    // malformed too.
    if (!WireFormatLite::SkipField(&in, tag)) {
        Fail(in, {message, "<unknown>", FieldNumber(tag)},
             "cannot skip field of wire type " + std::to_string(static_cast<int>(TagWireType(tag))) +
                 " (truncated or malformed)");
    }
}

// A known field with the wrong wire type is an error and is not skipped like an unknown one, since
// skipping would silently lose a value.
void Expect(Reader& in, std::uint32_t tag, WireType expected, const Field& field) {
    if (TagWireType(tag) != expected) {
        Fail(in, field,
             "wire type " + std::to_string(static_cast<int>(TagWireType(tag))) + ", expected " +
                 std::to_string(static_cast<int>(expected)));
    }
}

int ReadInt32(Reader& in, const Field& field) {
    std::uint64_t raw = 0;
    // Reads all 64 bits because a negative int32 takes ten bytes: -1 arrives as 64 set bits, and
    // its low 32 bits give -1 again.
    if (!in.ReadVarint64(&raw)) {
        Fail(in, field, "truncated or malformed varint");
    }
    // int32 on the wire is sign-extended to 64 bits; the low 32 bits are the value.
    return static_cast<int>(static_cast<std::uint32_t>(raw));
}

float ReadFloat(Reader& in, const Field& field) {
    std::uint32_t raw = 0;
    if (!in.ReadLittleEndian32(&raw)) {
        Fail(in, field, "truncated 32-bit value");
    }
    // Copies the bits unchanged, so WriteFloat followed by this returns the same bit pattern.
    return std::bit_cast<float>(raw);
}

/// Reads a varint length and checks it against what is left of the current message.
int ReadLength(Reader& in, const Field& field) {
    std::uint32_t length = 0;
    if (!in.ReadVarint32(&length)) {
        Fail(in, field, "truncated or malformed length");
    }
    // Negative when no limit is set; then only the INT_MAX bound applies here and a short read is
    // found later. With 5 bytes left, a length of 6 is refused at once.
    const int left = in.BytesUntilLimit();
    if (length > static_cast<std::uint32_t>(INT_MAX) ||
        (left >= 0 && length > static_cast<std::uint32_t>(left))) {
        Fail(in, field, "length " + std::to_string(length) + " runs past the end of the data");
    }
    return static_cast<int>(length);
}

std::string ReadString(Reader& in, const Field& field) {
    const int length = ReadLength(in, field);
    std::string out;
    // Still needed after ReadLength: without a limit, the length was not compared with the data
    // that is left.
    if (!in.ReadString(&out, length)) {
        Fail(in, field, "length " + std::to_string(length) + " runs past the end of the data");
    }
    return out;
}

/// Reads a length-delimited block and calls body() with the reader limited to it.
template <class F>
void ReadBlock(Reader& in, const Field& field, F&& body) {
    const int length = ReadLength(in, field);
    // Limits nest: this one hides everything after the block from body, and PopLimit below brings
    // back the outer one.
    const Reader::Limit limit = in.PushLimit(length);
    body();
    // body must use up the block exactly; leftover bytes would otherwise be read as fields of the
    // outer message.
    if (in.BytesUntilLimit() != 0) {
        Fail(in, field, "sub-message does not end at its length");
    }
    in.PopLimit(limit);
}

/// Reads one run of a repeated field: a packed block (when `packable`) read to its end, or
/// one element per field together with every immediately following field of the same header.
/// Collecting the run first keeps a long unpacked array from being copied once per element.
template <class T, class ReadOne>
std::vector<T> ReadRun(Reader& in, std::uint32_t tag, WireType elementType, bool packable, const Field& field,
                       ReadOne readOne) {
    std::vector<T> items;
    // For numbers a delimited tag can only mean a packed block. Strings are delimited one by one,
    // so their caller passes packable as false.
    if (packable && TagWireType(tag) == kDelimited) {
        ReadBlock(in, field, [&] {
            // An element that crosses the end of the block fails inside readOne, because the limit
            // stops it. An empty block gives an empty run.
            while (in.BytesUntilLimit() > 0) {
                items.push_back(readOne());
            }
        });
        return items;
    }
    Expect(in, tag, elementType, field);
    // The first tag was already consumed by the caller, hence the test at the end. ExpectTag
    // consumes the next tag only when it matches; if it misses one, the run just ends and AppendTo
    // joins the next run to it.
    do {
        items.push_back(readOne());
    } while (in.ExpectTag(tag));
    return items;
}

// Builds a new vector instead of growing the shared one, so other holders of the old pointer see
// no change: [1, 2] plus [3] gives a separate [1, 2, 3]. A null array counts as empty, and after
// the call the pointer is never null, even for an empty run.
template <class T>
void AppendTo(std::shared_ptr<std::vector<T>>& array, std::vector<T>&& items) {
    // Every run of a repeated field appends to what earlier runs of the same row produced.
    auto grown = std::make_shared<std::vector<T>>();
    grown->reserve((array ? array->size() : 0) + items.size());
    if (array) {
        grown->insert(grown->end(), array->begin(), array->end());
    }
    grown->insert(grown->end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    array = std::move(grown);
}

// ---------------------------------------------------------------------------------------------
// Writing

void WriteTag(Writer& out, int field, WireType type) {
    out.WriteTag(WireFormatLite::MakeTag(field, type));
}

// Sign extension makes a negative value take ten bytes, which ReadInt32 expects. Zero is written
// like any other value.
void WriteInt32(Writer& out, int field, int value) {
    WriteTag(out, field, kVarint);
    out.WriteVarint32SignExtended(value);
}

void WriteFloat(Writer& out, int field, float value) {
    WriteTag(out, field, kFixed32);
    out.WriteLittleEndian32(std::bit_cast<std::uint32_t>(value));
}

void WriteString(Writer& out, int field, const std::string& value) {
    WriteTag(out, field, kDelimited);
    // The length counts bytes, not characters.
    out.WriteVarint32(static_cast<std::uint32_t>(value.size()));
    out.WriteString(value);
}

// An absent string writes nothing, while an empty one writes a tag and length 0, so the two stay
// distinct when a row is read back.
void WriteString(Writer& out, int field, const std::optional<std::string>& value) {
    if (value) {
        WriteString(out, field, *value);
    }
}

template <class F>
std::string Encode(F&& body) {
    std::string bytes;
    {
        // The inner scope matters: the Writer's destructor hands back buffer space it did not use,
        // so bytes has its true length only after both objects are gone.
        google::protobuf::io::StringOutputStream stream(&bytes);
        Writer out(&stream);
        body(out);
    }
    return bytes;
}

// The length stands before the content, so the content is encoded on its own first. A table entry
// with key 7 and no row encodes as 08 07, and goes out as 0A 02 08 07: tag of field 1, length 2,
// content.
template <class T>
void WriteMessage(Writer& out, int field, const T& value) {
    const std::string bytes = Encode([&](Writer& inner) { BrelkaDataSerializer::Write(value, inner); });
    WriteTag(out, field, kDelimited);
    out.WriteVarint32(static_cast<std::uint32_t>(bytes.size()));
    out.WriteRaw(bytes.data(), static_cast<int>(bytes.size()));
}

// ---------------------------------------------------------------------------------------------
// Tables and entries, the same for all four tables

template <class Table>
void WriteTable(const Table& table, Writer& out) {
    // A map travels as a repeated field 1 of small key and value messages, in the order in which
    // Para yields them.
    for (const auto& [key, row] : table.Para) {
        WriteMessage(out, 1, DataMapEntry<typename Table::Row>{key, row});
    }
}

template <class Row>
void WriteEntry(const DataMapEntry<Row>& entry, Writer& out) {
    WriteInt32(out, 1, entry.key);
    // An entry without a row writes just its key, and comes back without a row.
    if (entry.value) {
        WriteMessage(out, 2, *entry.value);
    }
}

/// The number of entries (field 1, length-delimited) in what is left of the current message, by
/// a quick walk over the field headers that stops at the first thing it does not understand
/// (the real read then reports it). Lets the table reserve its rows once.
std::size_t CountEntries(Reader& in) {
    const void* data = nullptr;
    int size = 0;
    // Looks at the buffered bytes without moving the reader. With a streamed source that may be
    // only part of the message, so the result can be too low; it serves as a reserve hint and
    // nothing else.
    if (!in.GetDirectBufferPointer(&data, &size)) {
        return 0;
    }
    const auto* p = static_cast<const std::uint8_t*>(data);
    const std::uint8_t* const end = p + size;
    // Decodes seven bits per byte, lowest group first: AC 02 is 44 + 2 * 128 = 300. Returns false
    // when the bytes run out or when the tenth byte still asks for more.
    auto varint = [&](std::uint64_t& value) {
        value = 0;
        for (int shift = 0; shift < 64 && p < end; shift += 7) {
            const std::uint8_t byte = *p++;
            value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0) {
                return true;
            }
        }
        return false;
    };
    std::size_t count = 0;
    std::uint64_t tag = 0;
    std::uint64_t value = 0;
    while (p < end && varint(tag)) {
        // The cases are wire types: 0 varint, 1 eight bytes, 2 length-delimited, 5 four bytes.
        switch (tag & 7) {
            case 0:
                if (!varint(value)) {
                    return count;
                }
                break;
            case 1:
                // Clamped so that p never passes end when the value is cut off.
                p += std::min<std::ptrdiff_t>(8, end - p);
                break;
            case 2:
                // Comparing with the bytes left, before p moves, keeps the pointer inside the
                // buffer. An entry that continues beyond the buffer is not counted.
                if (!varint(value) || value > static_cast<std::uint64_t>(end - p)) {
                    return count;
                }
                p += value;
                // Adds 1 for field 1 and 0 for others. Each counted entry used at least two bytes,
                // a tag and a length, so the hint stays below the size of the data.
                count += (tag >> 3) == 1;
                break;
            case 5:
                p += std::min<std::ptrdiff_t>(4, end - p);
                break;
            default:
                // Groups and undefined wire types end the walk with the count so far.
                return count;
        }
    }
    return count;
}

/// Reads a map entry's fields: field 1 the key, field 2 the row (read in place, afresh each time
/// it occurs), others skipped.
template <class Row>
void ReadEntryFields(int& key, std::optional<Row>& value, Reader& in, const char* name) {
    ForEachField(in, name, [&](std::uint32_t tag) {
        switch (FieldNumber(tag)) {
            case 1: {
                const Field field{name, "key", 1};
                Expect(in, tag, kVarint, field);
                // Without a field 1 the key keeps the value the caller's entry had; if the field
                // occurs twice, the last one stands.
                key = ReadInt32(in, field);
                break;
            }
            case 2: {
                const Field field{name, "value", 2};
                Expect(in, tag, kDelimited, field);
                // emplace drops a row read earlier, so a second value field replaces the first
                // completely and no columns are merged.
                Row& row = value.emplace();
                ReadBlock(in, field, [&] { BrelkaDataSerializer::Read(row, in); });
                break;
            }
            default:
                Skip(in, name, tag);
        }
    });
}

// Used in error texts, and must match the names that the DataMapEntry overloads of Read pass. The
// last branch takes every other type, so a further table needs a branch of its own or it would be
// reported as LEVEL.
template <class Table>
const char* EntryName() {
    if constexpr (std::is_same_v<Table, GAME_CONSTANT>) {
        return "GAME_CONSTANT.Para entry";
    } else if constexpr (std::is_same_v<Table, ITEMS>) {
        return "ITEMS.Para entry";
    } else if constexpr (std::is_same_v<Table, ITEMS_TYPE>) {
        return "ITEMS_TYPE.Para entry";
    } else {
        return "LEVEL.Para entry";
    }
}

template <class Table>
void ReadTable(Table& table, Reader& in) {
    const char* name = Table::kTypeName;
    // Adds to the rows already present, since reading does not clear the table.
    table.Para.Reserve(table.Para.size() + CountEntries(in));
    ForEachField(in, name, [&](std::uint32_t tag) {
        if (FieldNumber(tag) != 1) {
            Skip(in, name, tag);
            return;
        }
        const Field field{name, "Para", 1};
        Expect(in, tag, kDelimited, field);
        // Read straight into the table's new last entry: rows are large to move.
        auto& entry = table.Para.Append();
        // The entry is already in the table while it is being filled, so a failed read must take
        // it out again before the error travels on.
        try {
            ReadBlock(in, field, [&] { ReadEntryFields(entry.first, entry.second, in, EntryName<Table>()); });
        } catch (...) {
            table.Para.DiscardAppended();
            throw;
        }
        // Copied before the commit so that the error text does not rely on the entry afterwards.
        const int key = entry.first;
        // The key is known only after the entry has been read, so duplicates are detected here; a
        // repeated key is an error and does not overwrite the earlier row.
        if (!table.Para.CommitAppended()) {
            Fail(in, field, "duplicate key " + std::to_string(key));
        }
    });
}

template <class Row>
void ReadEntry(DataMapEntry<Row>& entry, Reader& in, const char* name) {
    ReadEntryFields(entry.key, entry.value, in, name);
}

// The C++ type of a column picks the overload and with it the wire type. A new column type needs
// both a WriteColumn and a ReadColumn that agree on it.
void WriteColumn(Writer& out, int field, int value) {
    WriteInt32(out, field, value);
}
void WriteColumn(Writer& out, int field, float value) {
    WriteFloat(out, field, value);
}
void WriteColumn(Writer& out, int field, const std::optional<std::string>& value) {
    WriteString(out, field, value);
}

// Assigns the target, so when a column occurs twice in a row message the last value stands.
void ReadColumn(Reader& in, std::uint32_t tag, const Field& field, int& target) {
    Expect(in, tag, kVarint, field);
    target = ReadInt32(in, field);
}
void ReadColumn(Reader& in, std::uint32_t tag, const Field& field, float& target) {
    Expect(in, tag, kFixed32, field);
    target = ReadFloat(in, field);
}
void ReadColumn(Reader& in, std::uint32_t tag, const Field& field, std::optional<std::string>& target) {
    Expect(in, tag, kDelimited, field);
    target = ReadString(in, field);
}

/// Every column in ascending field order; strings only when present.
template <class Row>
void WriteRow(const Row& row, Writer& out) {
    RowColumns::Each(row, [&](int field, const char*, const auto& value) { WriteColumn(out, field, value); });
}

/// Reads the row's fields into its columns; a field that is no column goes to
/// other(tag), which returns false when it does not know the field either (it is skipped).
template <class Row, class Other>
void ReadRow(Row& row, Reader& in, const char* message, Other&& other) {
    // Runs through the column list for each field on the wire, so fields may come in any order and
    // absent ones leave their column untouched.
    ForEachField(in, message, [&](std::uint32_t tag) {
        const int number = FieldNumber(tag);
        bool column = false;
        RowColumns::Each(row, [&](int field, const char* name, auto& value) {
            if (field == number) {
                // Consumes the payload, so a field number may appear only once in a row's column
                // list; a second match would read into the next field.
                ReadColumn(in, tag, Field{message, name, field}, value);
                column = true;
            }
        });
        // other must have consumed the payload when it returns true and must not have touched it
        // when it returns false, because Skip then reads it.
        if (!column && !other(tag)) {
            Skip(in, message, tag);
        }
    });
}

// For rows that consist of columns only: whatever is not a column is skipped.
template <class Row>
void ReadRow(Row& row, Reader& in, const char* message) {
    ReadRow(row, in, message, [](std::uint32_t) { return false; });
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Rows

void BrelkaDataSerializer::Write(const LEVEL_DATA& v, Writer& out) {
    WriteRow(v, out);
}
void BrelkaDataSerializer::Read(LEVEL_DATA& v, Reader& in) {
    ReadRow(v, in, "LEVEL_DATA");
}
void BrelkaDataSerializer::Write(const ITEMS_DATA& v, Writer& out) {
    WriteRow(v, out);
}
void BrelkaDataSerializer::Read(ITEMS_DATA& v, Reader& in) {
    ReadRow(v, in, "ITEMS_DATA");
}
void BrelkaDataSerializer::Write(const ITEMS_TYPE_DATA& v, Writer& out) {
    WriteRow(v, out);
}
void BrelkaDataSerializer::Read(ITEMS_TYPE_DATA& v, Reader& in) {
    ReadRow(v, in, "ITEMS_TYPE_DATA");
}

void BrelkaDataSerializer::Write(const GAME_CONSTANT_DATA& v, Writer& out) {
    WriteRow(v, out);
    // The arrays go unpacked: one field header per element.
    for (int x : v.IntValues()) {
        // Values 1 and 2 go out as 30 01 30 02. The reader also takes the packed form 32 02 01 02,
        // where one header covers both. An empty array writes no bytes.
        WriteInt32(out, 6, x);
    }
    for (float x : v.FloatValues()) {
        WriteFloat(out, 7, x);
    }
    for (const auto& x : v.StringValues()) {
        WriteString(out, 8, x);
    }
}

// The columns go through ReadRow; the three arrays are handled in the callback, as their fields
// may occur many times in one row.
void BrelkaDataSerializer::Read(GAME_CONSTANT_DATA& v, Reader& in) {
    constexpr const char* kName = "GAME_CONSTANT_DATA";
    ReadRow(v, in, kName, [&](std::uint32_t tag) {
        switch (FieldNumber(tag)) {
            case 6: {
                const Field field{kName, "INT_ARRAY", 6};
                // Takes the row's current array, lets AppendTo swap in a longer copy, and stores
                // that back. Without the store the row would keep the old array.
                auto array = v.INT_ARRAY();
                AppendTo(array,
                         ReadRun<int>(in, tag, kVarint, true, field, [&] { return ReadInt32(in, field); }));
                v.SetINT_ARRAY(std::move(array));
                return true;
            }
            case 7: {
                const Field field{kName, "FLOAT_ARRAY", 7};
                auto array = v.FLOAT_ARRAY();
                AppendTo(array, ReadRun<float>(in, tag, kFixed32, true, field,
                                               [&] { return ReadFloat(in, field); }));
                v.SetFLOAT_ARRAY(std::move(array));
                return true;
            }
            case 8: {
                const Field field{kName, "STRING_ARRAY", 8};
                auto array = v.STRING_ARRAY();
                // packable is false here: each delimited field is one string, never a block of
                // several.
                AppendTo(array, ReadRun<std::optional<std::string>>(in, tag, kDelimited, false, field,
                                                                    [&] { return ReadString(in, field); }));
                v.SetSTRING_ARRAY(std::move(array));
                return true;
            }
            default:
                // Leaves the payload unread, so that ReadRow skips the field.
                return false;
        }
    });
}

// ---------------------------------------------------------------------------------------------
// Tables and entries

void BrelkaDataSerializer::Write(const GAME_CONSTANT& v, Writer& out) {
    WriteTable(v, out);
}
void BrelkaDataSerializer::Write(const ITEMS& v, Writer& out) {
    WriteTable(v, out);
}
void BrelkaDataSerializer::Write(const ITEMS_TYPE& v, Writer& out) {
    WriteTable(v, out);
}
void BrelkaDataSerializer::Write(const LEVEL& v, Writer& out) {
    WriteTable(v, out);
}
void BrelkaDataSerializer::Read(GAME_CONSTANT& v, Reader& in) {
    ReadTable(v, in);
}
void BrelkaDataSerializer::Read(ITEMS& v, Reader& in) {
    ReadTable(v, in);
}
void BrelkaDataSerializer::Read(ITEMS_TYPE& v, Reader& in) {
    ReadTable(v, in);
}
void BrelkaDataSerializer::Read(LEVEL& v, Reader& in) {
    ReadTable(v, in);
}

void BrelkaDataSerializer::Write(const DataMapEntry<GAME_CONSTANT_DATA>& v, Writer& out) {
    WriteEntry(v, out);
}
void BrelkaDataSerializer::Write(const DataMapEntry<ITEMS_DATA>& v, Writer& out) {
    WriteEntry(v, out);
}
void BrelkaDataSerializer::Write(const DataMapEntry<ITEMS_TYPE_DATA>& v, Writer& out) {
    WriteEntry(v, out);
}
void BrelkaDataSerializer::Write(const DataMapEntry<LEVEL_DATA>& v, Writer& out) {
    WriteEntry(v, out);
}
void BrelkaDataSerializer::Read(DataMapEntry<GAME_CONSTANT_DATA>& v, Reader& in) {
    ReadEntry(v, in, "GAME_CONSTANT.Para entry");
}
void BrelkaDataSerializer::Read(DataMapEntry<ITEMS_DATA>& v, Reader& in) {
    ReadEntry(v, in, "ITEMS.Para entry");
}
void BrelkaDataSerializer::Read(DataMapEntry<ITEMS_TYPE_DATA>& v, Reader& in) {
    ReadEntry(v, in, "ITEMS_TYPE.Para entry");
}
void BrelkaDataSerializer::Read(DataMapEntry<LEVEL_DATA>& v, Reader& in) {
    ReadEntry(v, in, "LEVEL.Para entry");
}

// ---------------------------------------------------------------------------------------------
// Keyed dispatch

namespace {

// Has no content; it only carries a list of types into a template so that the pack can be deduced.
template <class... T>
struct TypeList {};

// The fixed order of the key list.
using KeyedTypes = TypeList<GAME_CONSTANT, GAME_CONSTANT_DATA, ITEMS, ITEMS_DATA, ITEMS_TYPE, ITEMS_TYPE_DATA,
                            LEVEL, LEVEL_DATA, DataMapEntry<GAME_CONSTANT_DATA>, DataMapEntry<ITEMS_DATA>,
                            DataMapEntry<ITEMS_TYPE_DATA>, DataMapEntry<LEVEL_DATA>>;

// The key is the position in the list: GAME_CONSTANT is 0, LEVEL is 6 and DataMapEntry<LEVEL_DATA>
// is 11. Inserting a type in the middle shifts every key after it, while adding one at the end
// keeps the existing ones. A type not in the list gives -1.
template <class... T>
int KeyOf(std::type_index type, TypeList<T...>) {
    const std::type_index types[] = {typeid(T)...};
    for (int i = 0; i < static_cast<int>(sizeof...(T)); ++i) {
        if (types[i] == type) {
            return i;
        }
    }
    return -1;
}

/// Calls f(static_cast<T*>(nullptr)) for the type with the given key; false for no such key.
template <class F, class... T>
bool WithKeyedType(int key, F&& f, TypeList<T...>) {
    // The fold below visits the types from left to right and raises index at each, so at most one
    // matches: key 6 calls f for LEVEL. The null pointer only conveys the type and must not be
    // dereferenced.
    int index = 0;
    bool found = false;
    ((index++ == key ? (f(static_cast<T*>(nullptr)), found = true) : false), ...);
    return found;
}

}  // namespace

int BrelkaDataSerializer::GetKeyImpl(std::type_index type) const {
    return KeyOf(type, KeyedTypes{});
}

// The cast is unchecked, so value must point to an object of exactly the type that key stands for.
// An unknown key writes nothing.
void BrelkaDataSerializer::Serialize(int key, const void* value, Writer& writer) const {
    WithKeyedType(
        key,
        [&](auto* tag) {
            using T = std::remove_pointer_t<decltype(tag)>;
            Write(*static_cast<const T*>(value), writer);
        },
        KeyedTypes{});
}

// Reads into the caller's object when value is given, otherwise into a new one. An unknown key
// returns null and leaves the reader where it was.
std::shared_ptr<void> BrelkaDataSerializer::Deserialize(int key, void* value, Reader& reader) const {
    std::shared_ptr<void> result;
    WithKeyedType(
        key,
        [&](auto* tag) {
            using T = std::remove_pointer_t<decltype(tag)>;
            std::shared_ptr<T> target;
            if (value != nullptr) {
                // Shares no ownership: the pointer refers to the caller's object and never deletes
                // it, so that object must outlive the result.
                target = std::shared_ptr<T>(std::shared_ptr<T>(), static_cast<T*>(value));
            } else {
                target = std::make_shared<T>();
            }
            Read(*target, reader);
            // The conversion to void keeps the deleter of T, so a newly made object is still
            // destroyed correctly.
            result = target;
        },
        KeyedTypes{});
    return result;
}

std::shared_ptr<void> BrelkaDataSerializer::DeserializeWhole(int key,
                                                             std::span<const std::uint8_t> bytes) const {
    // The reader takes its size as an int, so a larger input is refused before the cast could
    // change its value.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        throw DataError("table data of " + std::to_string(bytes.size()) + " bytes is too large");
    }
    Reader reader(bytes.data(), static_cast<int>(bytes.size()));
    // The top-level message ends where the data ends.
    reader.PushLimit(static_cast<int>(bytes.size()));
    // Passing null asks for a new object, which the returned pointer owns.
    return Deserialize(key, nullptr, reader);
}

std::string BrelkaDataSerializer::SerializeWhole(int key, const void* value) const {
    // An unknown key gives an empty string, as Serialize then writes nothing.
    return Encode([&](Writer& out) { Serialize(key, value, out); });
}
