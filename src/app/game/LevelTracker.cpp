/*
 * Builds level summaries from the differences between successive samples. Observe opens a level
 * when play begins, passes each later sample to Follow and closes the level on a win or a loss;
 * Abandon closes it early. While wave_ is set, the last entry of the level's waves is the one in
 * progress, and CloseWave relies on that.
 */
#include "app/game/LevelTracker.h"

#include <algorithm>

#include "data/DICT_LEVEL.h"

void LevelTracker::Observe(const LevelSample& s) {
    const EGameState last = lastState_;
    lastState_ = s.state;
    if (!current_) {
        // A level given up while playing stays in play until the next one is prepared.
        if (s.state == EGameState::GamePlaying && last != EGameState::GamePlaying)
            Open(s);
        return;
    }
    // Followed before closing, so damage, coins and kills of the deciding frame still count.
    Follow(s);
    if (s.state == EGameState::GameWin)
        Close(s, "won");
    else if (s.state == EGameState::GameLose)
        Close(s, "lost");
}

void LevelTracker::Abandon(const LevelSample& s) {
    if (current_)
        Close(s, "unfinished");
}

void LevelTracker::Open(const LevelSample& s) {
    LevelSummary summary;
    summary.levelId = s.levelId;
    if (const LEVEL_DATA* row = DICT_LEVEL::Para().Find(s.levelId)) {
        summary.index = row->INDEX;
        summary.name = row->NAME.value_or("");
    }
    current_ = std::move(summary);
    start_ = s.time;
    // These starting values must be set before Follow runs below, or the first sample would be
    // compared with the previous level's last one.
    lastHealth_ = s.characterHealth;
    killsAtStart_ = s.kills;
    lastCoins_ = s.coins;
    current_->gunAtStart = s.gun;
    wavesSeen_ = 0;
    wave_.reset();
    spawnedOut_ = false;
    Follow(s);
}

void LevelTracker::Follow(const LevelSample& s) {
    LevelSummary& level = *current_;
    // Without a character the health reads 0, which must not count as a hit. Healing is not set
    // off: 100, 70, 90, 80 adds up to 40.
    if (s.hasCharacter && s.characterHealth < lastHealth_)
        level.damageTaken += lastHealth_ - s.characterHealth;
    lastHealth_ = s.characterHealth;
    // Only the net change between two samples is seen: 50, 65, 45 gives 15 earned and 20 spent.
    if (s.coins > lastCoins_)
        level.coins += s.coins - lastCoins_;
    else
        level.coinsSpent += lastCoins_ - s.coins;
    level.gunAtEnd = s.gun;
    lastCoins_ = s.coins;
    level.kills = s.kills - killsAtStart_;
    level.peakEnemiesAlive = std::max(level.peakEnemiesAlive, s.enemiesAlive);

    // The old wave is closed before a new one is opened, so both can happen in one sample. Waiting
    // for spawnedOut_ keeps a wave from counting as cleared before its first enemy appears.
    if (wave_) {
        if (!s.spawning)
            spawnedOut_ = true;
        if (s.wavesStarted > wavesSeen_)
            CloseWave(s, true);  // the next wave only begins once this one is gone
        else if (spawnedOut_ && s.enemiesAlive == 0)
            CloseWave(s, true);
    }
    if (!wave_ && s.wavesStarted > wavesSeen_) {
        wavesSeen_ = s.wavesStarted;
        wave_ = OpenWave{s.time, s.characterHealth};
        spawnedOut_ = !s.spawning;
        level.waves.push_back({wavesSeen_, 0, 0, false, false});
    }
    if (wave_) {
        WaveSummary& w = level.waves.back();
        w.clearTime = s.time - wave_->start;
        // A wave's damage is the net loss since its start, so healing lowers it, unlike the
        // level's total: 100, 70, 90 leaves 10 here but 30 there.
        w.damageTaken = std::max(0.0f, wave_->healthAtStart - s.characterHealth);
    }
}

void LevelTracker::CloseWave(const LevelSample& s, bool cleared) {
    WaveSummary& w = current_->waves.back();
    w.clearTime = s.time - wave_->start;
    w.damageTaken = std::max(0.0f, wave_->healthAtStart - s.characterHealth);
    w.cleared = cleared;
    wave_.reset();
}

void LevelTracker::Close(const LevelSample& s, const char* result) {
    if (wave_)
        CloseWave(s, s.enemiesAlive == 0 && spawnedOut_);
    LevelSummary& level = *current_;
    level.result = result;
    level.gameTime = s.time - start_;
    // Comes after the last wave is closed, as spikes depend on final times and cleared flags.
    level.MarkSpikes();
    finished_.push_back(std::move(level));
    current_.reset();
}
