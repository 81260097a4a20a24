#pragma once

#include <string>

/// The TalkingData client's account handle: what the game has set on the player's account.
struct TalkingDataAccount {
    std::string accountId;
    int type = 0;  ///< 1 registered, 3 FaceBook, 6 Wechat
    std::string name;
    int age = 0;
    int level = 0;
    int gender = 0;  ///< 0 unspecified
    std::string gameServer;
};
