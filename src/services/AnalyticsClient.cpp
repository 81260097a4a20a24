#include "services/AnalyticsClient.h"

#include <chrono>
#include <fstream>
#include <system_error>

#include "platform/core/World.h"

AnalyticsClient::AnalyticsClient(std::string service) : service_(std::move(service)) {}

std::filesystem::path AnalyticsClient::outboxPath() const {
    return platform::World::Current().application().persistentDataPath() / "analytics" /
           (service_ + ".jsonl");
}

void AnalyticsClient::Send(std::string call, nlohmann::ordered_json params) {
    platform::World& world = platform::World::Current();
    auto now = world.time().UtcNow().time_since_epoch();
    long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();

    nlohmann::ordered_json line;
    line["time"] = ms;
    line["call"] = call;
    line["params"] = params;

    std::filesystem::path path = outboxPath();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out)
        out << line.dump() << '\n';
    if ((!out || !out.good()) && !warned_) {
        // Reports are best effort: the game goes on without its outbox.
        warned_ = true;
        world.console().LogWarning("analytics outbox " + path.string() + " cannot be written");
    }
    calls_.push_back({std::move(call), std::move(params)});
}
