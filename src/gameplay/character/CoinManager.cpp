/*
 * Keeps a level's coin balance beside the saved record. The constructor copies the record's count
 * once; Add and Reduce then change both the bag item and senceCoin, leaving coin as loaded.
 */
#include "gameplay/character/CoinManager.h"

#include <algorithm>

#include "data/GameConsts.h"
#include "save/GameSaver.h"

namespace {

ObjItem* CoinItem() {
    GameSaver& saver = GameSaver::Instance();
    saver.Load();
    return saver.Record().bag.GetItem(GameConsts::Coin);
}

}  // namespace

CoinManager::CoinManager() {
    if (ObjItem* item = CoinItem())
        coin = item->count;
}

void CoinManager::SetAllCoin(int value) {
    coin = std::max(0, value);
}

void CoinManager::Add(int count) {
    if (ObjItem* item = CoinItem())
        item->Add(count);
    // Starting from 100, Add(20) and Reduce(5) give 100 + 15 = 115.
    senceCoin += count;
}

void CoinManager::Reduce(int count) {
    if (ObjItem* item = CoinItem())
        item->Reduce(count);
    senceCoin -= count;
}
