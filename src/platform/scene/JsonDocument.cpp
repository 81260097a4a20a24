#include "platform/scene/JsonDocument.h"

#include "platform/scene/DocumentError.h"

namespace platform {

nlohmann::ordered_json ParseDocument(std::string_view text, const std::string& file) {
    try {
        return nlohmann::ordered_json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte is one past the offending character (1-based).
        std::size_t at = e.byte == 0 ? 0 : std::min<std::size_t>(e.byte - 1, text.size());
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < at; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        // Drop the library's "[json.exception.parse_error.101] parse error at line 1, column 2: " prefix.
        if (auto colon = what.find(": "); colon != std::string::npos)
            what = what.substr(colon + 2);
        throw DocumentError(LoadError{file, "", "",
                                      "not valid JSON at line " + std::to_string(line) + ", column " +
                                          std::to_string(column) + ": " + what});
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double ("1e400") is refused without a position.
        std::string what = e.what();
        if (auto end = what.find("] "); end != std::string::npos)
            what = what.substr(end + 2);
        throw DocumentError(LoadError{file, "", "", "not valid JSON: " + what});
    }
}

}  // namespace platform
