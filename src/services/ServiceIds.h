// The services' ids and keys are build settings of the game's accounts: they are handed to the
// service clients and never written to a log or an outbox in clear.
#pragma once

#include <string>

/// As many '*' as the id has characters (empty for an empty id), for log lines that name an id.
inline std::string MaskedServiceId(const std::string& id) {
    return std::string(id.size(), '*');
}
