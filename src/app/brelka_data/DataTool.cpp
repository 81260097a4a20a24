#include "app/brelka_data/DataTool.h"

#include <brelka/BuildSettings.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <vector>

#include "data/DataError.h"
#include "data/TableJson.h"
#include "save/AtomicFile.h"
#include "save/ObjPlayerJson.h"
#include "save/SaveFileFormat.h"
#include "save/SaveFormatError.h"

namespace {

std::optional<std::string> ReadWhole(const std::string& path) {
    // A folder opens like a file and only fails (by throwing) once it is read.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        return std::nullopt;
    }
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            return std::nullopt;
        }
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) {
            return std::nullopt;
        }
        return content;
    } catch (const std::ios_base::failure&) {
        return std::nullopt;
    }
}

/// Record JSON nested deeper than this is refused: writing it out again recurses once per
/// level, and a real record is five levels deep.
constexpr int kMaxRecordDepth = 64;

struct TooDeep {};

bool LimitDepth(int depth, nlohmann::ordered_json::parse_event_t, nlohmann::ordered_json&) {
    if (depth > kMaxRecordDepth) {
        throw TooDeep{};
    }
    return true;
}

std::span<const std::uint8_t> AsBytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace

int DataTool::Fail(const std::string& file, const std::string& problem) {
    m_err << "brelka-data: " << file << ": " << problem << "\n";
    return 1;
}

int DataTool::TablesBuild(const std::string& source, const std::string& output, const std::string& typeName) {
    const auto type = ParseTableType(typeName);
    if (!type) {
        return Fail(source, "unknown table type " + typeName);
    }
    const auto text = ReadWhole(source);
    if (!text) {
        return Fail(source, "cannot read the file");
    }
    std::string bytes;
    try {
        bytes = TableJson::SourceToBytes(*type, *text);
    } catch (const DataError& e) {
        return Fail(source, e.what());
    }
    try {
        AtomicFile::Write(output, bytes);
    } catch (const std::exception& e) {
        return Fail(output, e.what());
    }
    return 0;
}

int DataTool::TablesDump(const std::string& file, const std::string& typeName) {
    const auto type = ParseTableType(typeName);
    if (!type) {
        return Fail(file, "unknown table type " + typeName);
    }
    const auto bytes = ReadWhole(file);
    if (!bytes) {
        return Fail(file, "cannot read the file");
    }
    try {
        m_out << TableJson::FromBytesAsText(*type, AsBytes(*bytes)) << "\n";
    } catch (const DataError& e) {
        return Fail(file, "not a valid " + typeName + " table: " + e.what());
    }
    return 0;
}

std::optional<std::string> DataTool::Passphrase(const std::optional<std::string>& passphraseFile) {
    if (!passphraseFile) {
        return std::string(brelka::settings::kSavePassphrase);
    }
    auto text = ReadWhole(*passphraseFile);
    if (!text) {
        Fail(*passphraseFile, "cannot read the pass phrase file");
        return std::nullopt;
    }
    // An editor's final line break is not part of the pass phrase.
    while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) {
        text->pop_back();
    }
    if (text->empty()) {
        Fail(*passphraseFile, "the pass phrase file is empty");
        return std::nullopt;
    }
    return text;
}

int DataTool::SaveDecode(const std::string& file, const std::optional<std::string>& passphraseFile) {
    const auto passphrase = Passphrase(passphraseFile);
    if (!passphrase) {
        return 1;
    }
    const auto text = ReadWhole(file);
    if (!text) {
        return Fail(file, "cannot read the file");
    }
    std::string json;
    try {
        json = SaveFileFormat::Decode(*text, *passphrase);
    } catch (const SaveFormatError& e) {
        return Fail(file, e.what());
    }
    if (!nlohmann::json::accept(json)) {
        return Fail(file, "the decrypted record is not valid JSON");
    }
    m_out << json << "\n";
    return 0;
}

int DataTool::SaveEncode(const std::string& record, const std::string& file,
                         const std::optional<std::string>& passphraseFile) {
    const auto passphrase = Passphrase(passphraseFile);
    if (!passphrase) {
        return 1;
    }
    const auto text = ReadWhole(record);
    if (!text) {
        return Fail(record, "cannot read the file");
    }
    nlohmann::ordered_json json;
    try {
        json = nlohmann::ordered_json::parse(*text, LimitDepth);
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors, and numbers too large for a double.
        return Fail(record, std::string("not valid JSON: ") + e.what());
    } catch (const TooDeep&) {
        return Fail(record,
                    "not a player record: nested deeper than " + std::to_string(kMaxRecordDepth) + " levels");
    }
    // The game would drop a record that does not map onto its classes: refuse to write one.
    std::string problem;
    if (!ObjPlayerJson::FromJson(*text, &problem)) {
        return Fail(record, "not a player record: " + problem);
    }
    try {
        // The game stores compact JSON; key order is kept as written.
        AtomicFile::Write(file, SaveFileFormat::Encode(json.dump(), *passphrase));
    } catch (const std::exception& e) {
        return Fail(file, e.what());
    }
    return 0;
}
