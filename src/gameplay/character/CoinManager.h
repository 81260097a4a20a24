// The coins of one level: the record's count when the level began plus what the level gained
// and spent. Every coin change of a level goes through it, so AllCoin matches the record.
#pragma once

class CoinManager {
public:
    /// Loads the player record and takes its coin count.
    CoinManager();

    /// Coins at the start of the level plus the level's balance.
    int AllCoin() const { return coin + senceCoin; }
    /// Sets the starting count to max(0, value).
    void SetAllCoin(int value);
    /// Coins gained minus coins spent in this level (may be negative).
    int SenceCoin() const { return senceCoin; }

    /// Adds to the record's coins (raising its item event) and to the level's balance.
    void Add(int count);
    /// Takes from the record's coins when it holds enough; the level's balance drops in every
    /// case, so callers check AllCoin first.
    void Reduce(int count);

private:
    int coin = 0;
    int senceCoin = 0;
};
