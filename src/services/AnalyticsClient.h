// Our own client for one analytics service. Every call the game's adapter makes is appended as
// one JSON line {"time": ms since 1970 UTC, "call": name, "params": {...}} to
// analytics/<service>.jsonl in the persistent data folder, and kept in memory so that tests and
// tools can read what the game reported. Nothing leaves the machine.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class AnalyticsClient {
public:
    struct Call {
        std::string call;
        nlohmann::ordered_json params;
    };

    /// service names the outbox file: "TalkingData" writes analytics/TalkingData.jsonl.
    explicit AnalyticsClient(std::string service);

    /// Records one call. params is an object (empty when the call has none).
    void Send(std::string call, nlohmann::ordered_json params = nlohmann::ordered_json::object());

    const std::string& service() const { return service_; }
    /// Every call sent through this client, oldest first.
    const std::vector<Call>& calls() const { return calls_; }
    /// The outbox file of this service in the current World's persistent data folder.
    std::filesystem::path outboxPath() const;

private:
    std::string service_;
    std::vector<Call> calls_;
    bool warned_ = false;  // one warning per client when the outbox cannot be written
};
