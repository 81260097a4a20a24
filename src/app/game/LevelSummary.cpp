/*
 * Judges a finished level's waves against each other and writes its figures as text for people or
 * as JSON for tools. MarkSpikes has to run before either output, since both only read the spike
 * flags.
 */
#include "app/game/LevelSummary.h"

#include <cstdio>

#include "platform/core/Format.h"

void LevelSummary::MarkSpikes() {
    for (std::size_t i = 0; i < waves.size(); ++i) {
        WaveSummary& w = waves[i];
        w.spike = false;
        // The first wave has nothing to compare with, and a wave cut short has no true clear time,
        // so neither can be a spike, nor can a wave that follows an uncleared one.
        if (i == 0 || !w.cleared || !waves[i - 1].cleared)
            continue;
        const WaveSummary& prev = waves[i - 1];
        // Strictly more than double: after a wave of 10 s, 20 s is no spike and 21 s is. After a
        // wave without damage, any damage is one.
        w.spike = w.clearTime > 2 * prev.clearTime || w.damageTaken > 2 * prev.damageTaken;
    }
}

std::string LevelSummary::ToText() const {
    // Sixteen hex digits and the terminating zero; small hashes are padded, so 255 ends in 00ff
    // and the width stays the same.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(worldHash));
    std::string text = platform::Format(
        "level {0} ({1} {2}): {3} in {4:F1} s, kills {5}, coins {6}, spent {7}, gun {8}->{9}, damage taken "
        "{10:F1}, peak enemies alive {11}, hash {12}\n",
        index, levelId, name, result, gameTime, kills, coins, coinsSpent, gunAtStart, gunAtEnd, damageTaken,
        peakEnemiesAlive, std::string(hash));
    for (const WaveSummary& w : waves)
        text += platform::Format("  wave {0}: {1} {2:F1} s, damage {3:F1}{4}\n", w.wave,
                                 w.cleared ? "cleared in" : "not cleared after", w.clearTime, w.damageTaken,
                                 w.spike ? "  << difficulty spike" : "");
    return text;
}

nlohmann::ordered_json LevelSummary::ToJson() const {
    // Starts as an array so that a level without waves gives an empty list, not null.
    nlohmann::ordered_json waveList = nlohmann::ordered_json::array();
    for (const WaveSummary& w : waves)
        waveList.push_back({{"wave", w.wave},
                            {"cleared", w.cleared},
                            {"clearTime", w.clearTime},
                            {"damageTaken", w.damageTaken},
                            {"difficultySpike", w.spike}});
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(worldHash));
    // The hash goes out as a string because many JSON readers hold numbers as doubles, which
    // cannot carry all 64-bit values exactly.
    return {{"level", levelId},
            {"index", index},
            {"name", name},
            {"result", result},
            {"gameTime", gameTime},
            {"kills", kills},
            {"coins", coins},
            {"coinsSpent", coinsSpent},
            {"gunAtStart", gunAtStart},
            {"gunAtEnd", gunAtEnd},
            {"damageTaken", damageTaken},
            {"peakEnemiesAlive", peakEnemiesAlive},
            {"waves", waveList},
            {"worldHash", std::string(hash)}};
}
