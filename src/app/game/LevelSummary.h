// What one level of a run came to: the balance figures designers read when they add a level.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct WaveSummary {
    int wave = 0;           ///< 1 for the first wave
    double clearTime = 0;   ///< game seconds from its first spawn to its last enemy gone
    float damageTaken = 0;  ///< health the character lost meanwhile
    bool cleared = false;   ///< false when the level ended first
    bool spike = false;     ///< clear time or damage more than twice the previous wave's
};

struct LevelSummary {
    int levelId = 0;
    int index = 0;
    std::string name;
    std::string result = "unfinished";  ///< "won", "lost" or "unfinished"
    double gameTime = 0;                ///< game seconds of play
    int kills = 0;
    int coins = 0;       ///< coins earned (purchases not subtracted)
    int coinsSpent = 0;  ///< coins paid in the shop during play
    int gunAtStart = 0;  ///< gun level from 1 when play began, 0 without a gun
    int gunAtEnd = 0;    ///< gun level from 1 at the result
    float damageTaken = 0;
    int peakEnemiesAlive = 0;
    std::vector<WaveSummary> waves;
    std::uint64_t worldHash = 0;  ///< at the end of the level

    /// Flags every wave whose clear time or damage is more than twice the previous wave's.
    void MarkSpikes();
    /// One line per level, then one per wave.
    std::string ToText() const;
    nlohmann::ordered_json ToJson() const;
};
