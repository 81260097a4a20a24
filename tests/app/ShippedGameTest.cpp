// The shipped game booted as the executable boots it (start scene, level 1 with the game's
// interface), driven through the pointer: by the test's taps, or by the autoplay bot.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/game/AutoplayBot.h"
#include "app/game/BootGame.h"
#include "app/game/InstallGame.h"
#include "data/GameConsts.h"
#include "flow/GameController.h"
#include "flow/GameLevelManager.h"
#include "flow/GamePause.h"
#include "flow/SceneChangeController.h"
#include "gameplay/character/Character.h"
#include "gameplay/character/CoinManager.h"
#include "gameplay/guns/GunSystem.h"
#include "gameplay/level/CameraController.h"
#include "gameplay/level/Core.h"
#include "gameplay/waves/EnemyManager.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "save/GameSaver.h"
#include "save/GameSaverStorage.h"
#include "support/WorldTest.h"
#include "ui/ShopUI.h"
#include "ui/UIGamePause.h"
#include "ui/UIHitFlash.h"

namespace brelka::test {
namespace {

using platform::Vector2;

// Installs the game in the test's world but leaves booting to each test, so that a test can first
// change the saved record the level starts from.
class ShippedGameTest : public WorldTest {
protected:
    ShippedGameTest() {
        InstallGame(world());
        GameSaver::Instance().Record().levels.currentLevelID = GameConsts::LevelFirst;
    }
    // A failed assertion here returns only from Boot; the calling test carries on.
    void Boot() {
        std::string error;
        ASSERT_TRUE(BootGame(world(), error)) << error;
        ASSERT_TRUE(FramesUntil([] { return State() == EGameState::GamePrepare; }, 600));
    }
    static EGameState State() { return GameController::Instance()->GameState(); }
    // Checks before each frame and once more after the last, so a condition that already holds
    // costs no frame. `done` runs at most once per frame, which lets a caller gather samples in
    // it.
    bool FramesUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            Frames(1);
        }
        return done();
    }
    // Press and release each get a frame of their own, so that the game sees both; a tap therefore
    // takes two frames.
    void Tap(Vector2 at) {
        world().scriptedInput().SetMouse(at, true);
        Frames(1);
        world().scriptedInput().SetMouse(at, false);
        Frames(1);
    }
    // Presses the middle of the button's rectangle on the screen: with x 100 and width 200 the tap
    // lands at x 200.
    void Tap(const platform::Button* button) {
        ASSERT_NE(button, nullptr);
        platform::Rect r = button->gameObject()->GetComponent<platform::RectTransform>()->pixelRect();
        Tap(Vector2(r.x + r.width / 2, r.y + r.height / 2));
    }
    // Reads the count in the saved record, not the character's CoinManager.
    static int RecordCoins() { return GameSaver::Instance().Record().bag.GetItem(GameConsts::Coin)->count; }
    // Looked up on every call, since a level change makes a new Core. It needs a loaded level, so
    // call it only after Boot.
    static Character& Hero() { return *Core::Instance()->Character(); }

    const Vector2 open{540, 1100};  // a point of the screen no control covers
};

TEST_F(ShippedGameTest, TheBackgroundPausesPlayUntilTheOverlaysResumeOrRestartIsPressed) {
    Boot();
    Tap(open);
    ASSERT_EQ(State(), EGameState::GamePlaying);
    Frames(30);
    auto* overlay = world().FindObjectOfType<UIGamePause>(true);
    ASSERT_NE(overlay, nullptr) << "the interface carries the pause overlay";
    EXPECT_FALSE(overlay->IsShow());
    const auto save = dataDir() / "SaveData_1";
    // Removed so that the file's presence after the pause proves a new save.
    std::filesystem::remove(save);

    world().SetPaused(true);
    Frames(1);
    EXPECT_TRUE(overlay->IsShow());
    EXPECT_TRUE(std::filesystem::exists(save)) << "going to the background still saves";
    const double frozen = world().time().time();
    world().SetPaused(false);
    Frames(60);
    EXPECT_TRUE(overlay->IsShow()) << "back in front, play waits for the player";
    EXPECT_DOUBLE_EQ(world().time().time(), frozen);
    Tap(open);  // the overlay's backdrop takes presses meant for the game
    EXPECT_TRUE(overlay->IsShow());

    Tap(overlay->m_resumeBtn.Get());
    EXPECT_FALSE(overlay->IsShow());
    Frames(30);
    EXPECT_GT(world().time().time(), frozen);
    EXPECT_EQ(State(), EGameState::GamePlaying);

    const Core* before = Core::Instance();
    world().SetPaused(true);
    // Pausing and resuming with no frame between them must still bring up the overlay.
    world().SetPaused(false);
    Frames(1);
    ASSERT_TRUE(overlay->IsShow());
    Tap(overlay->m_restartBtn.Get());
    ASSERT_TRUE(
        FramesUntil([&] { return State() == EGameState::GamePrepare && Core::Instance() != before; }, 600))
        << "restart loads the level again";
    // The restart was pressed while the game was paused, so both the pause and the time scale have
    // to be back to normal or the new level would stand still.
    EXPECT_FALSE(GamePause::Instance()->IsPaused());
    EXPECT_FLOAT_EQ(world().time().timeScale(), 1.0f);
    // The overlay is looked up again because the restart loaded the interface anew.
    auto* fresh = world().FindObjectOfType<UIGamePause>(true);
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->IsShow());
}

TEST_F(ShippedGameTest, PressesDuringALevelChangeDoNotStartPlayAndTheFirstPressAfterItDoes) {
    Boot();
    GameLevelManager::Instance()->LoadCurrentLevel();
    int frames = 0;
    // Counts in twos because each tap runs two frames.
    for (; SceneChangeController::Instance()->runningChanges() > 0 && frames < 600; frames += 2)
        Tap(open);  // a player tapping impatiently through the loading screen
    ASSERT_LT(frames, 600);
    EXPECT_EQ(State(), EGameState::GamePrepare);
    Tap(open);
    EXPECT_EQ(State(), EGameState::GamePlaying) << "the level still starts";
}

TEST_F(ShippedGameTest, AHitOnTheCharacterFlashesTheScreensRimWhichThenFades) {
    Boot();
    Tap(open);
    ASSERT_EQ(State(), EGameState::GamePlaying);
    auto* flash = world().FindObjectOfType<UIHitFlash>();
    ASSERT_NE(flash, nullptr);
    // Counts the edges a player could see: an image that is enabled but fully transparent does not
    // count. The test expects 0 at rest and 4 after a hit.
    auto rimShown = [&] {
        int shown = 0;
        for (platform::Image* edge : flash->gameObject()->GetComponentsInChildren<platform::Image>(true))
            shown += edge->enabled() && edge->color.a > 0;
        return shown;
    };
    Frames(2);
    EXPECT_EQ(flash->opacity(), 0);
    EXPECT_EQ(rimShown(), 0);

    Hero().Hit(5);
    Frames(1);
    EXPECT_GT(flash->opacity(), 0.3f);
    EXPECT_EQ(rimShown(), 4);
    // The extra tenth of a second keeps frame rounding from leaving a trace of the fade.
    Seconds(flash->duration + 0.1);
    EXPECT_EQ(flash->opacity(), 0);
    EXPECT_EQ(rimShown(), 0);

    Hero().SetHealth(Hero().MaxHealth());  // health coming back is no hit
    Frames(1);
    EXPECT_EQ(flash->opacity(), 0);
}

TEST_F(ShippedGameTest, ABotKeptPlayingGoesFromAWinToTheNextLevelAndFromALossToTheSameAgain) {
    Boot();
    AutoplayBot bot(world());
    bot.SetKeepPlaying(true);
    world().SetInputBackend(&bot);
    auto level = [] { return GameLevelManager::Instance()->currentLevel()->ID; };
    ASSERT_TRUE(FramesUntil([] { return State() == EGameState::GamePlaying; }, 60));
    // The result is forced so that the test depends on the bot's handling of the panels and not on
    // how well it fights.
    GameController::Instance()->GameWin();
    ASSERT_TRUE(
        FramesUntil([&] { return State() == EGameState::GamePlaying && level() == 3010102; }, 60 * 20))
        << "the win panel's next button";
    // By id, not address: the restarted level's Core may be made where the old one lived.
    const auto before = Core::Instance()->GetInstanceID();
    GameController::Instance()->GameLose();
    ASSERT_TRUE(FramesUntil(
        [&] {
            // While the level reloads there may be no Core, so the pointer is tested before its id
            // is read.
            return State() == EGameState::GamePlaying && Core::Instance() &&
                   Core::Instance()->GetInstanceID() != before;
        },
        60 * 20))
        << "the lose panel's restart button";
    EXPECT_EQ(level(), 3010102);
    // The bot is a local and is destroyed before the fixture's world, so the world must stop
    // pointing to it first.
    world().SetInputBackend(&world().scriptedInput());
}

// The bot pays for upgrades with the pointer where a player would: the shop panel before the
// start, and the shop zone's card during play. Either way 600 coins go (100 + 200 + 300), the
// character carries the next gun and the saved record has both.
class BotShoppingTest : public ShippedGameTest, public ::testing::WithParamInterface<bool> {};

// Runs once for each shop. The 650 coins cover the 600 the gun costs, with 50 to spare.
TEST_P(BotShoppingTest, TheBotPaysEveryInstalmentOfTheNextGun) {
    const bool beforeStart = GetParam();
    ObjPlayer& record = GameSaver::Instance().Record();
    record.gun = {};
    // Set before Boot, while the record can still shape the level's start. For the zone case the
    // bot begins with nothing, so it cannot buy in the panel before play.
    record.bag.GetItem(GameConsts::Coin)->count = beforeStart ? 650 : 0;
    Boot();
    ASSERT_EQ(Hero().GunSystem()->GunIndex(), 0);
    AutoplayBot bot(world());
    world().SetInputBackend(&bot);
    if (!beforeStart) {
        ASSERT_TRUE(FramesUntil([] { return State() == EGameState::GamePlaying; }, 60));
        // Given only once play has begun, which leaves the shop zone as the place to spend them.
        Hero().CoinManager().Add(650);
    }
    auto* overlay = world().FindObjectOfType<ShopUI>(true);
    ASSERT_NE(overlay, nullptr);
    bool sawShopState = false, sawOverlay = false;
    int spent = 0, last = RecordCoins();
    // The condition doubles as a sampler that runs every frame. It takes its samples before
    // testing the gun, so the payment that completes the upgrade is still counted.
    const bool upgraded = FramesUntil(
        [&] {
            sawShopState |= State() == EGameState::Shop;
            // The shop zone shows the same panel without leaving play, so an active panel during
            // GamePlaying tells it from the shop opened before the start.
            sawOverlay |= State() == EGameState::GamePlaying && overlay->gameObject()->activeSelf();
            // Only drops are added: going from 650 to 550 adds 100, and a later rise to 560 from a
            // pickup adds nothing.
            spent += std::max(0, last - RecordCoins());
            last = RecordCoins();
            return Hero().GunSystem()->GunIndex() == 1;
        },
        60 * 40);
    ASSERT_TRUE(upgraded) << "coins " << RecordCoins();
    EXPECT_EQ(spent, 600);
    EXPECT_EQ(sawShopState, beforeStart) << "the prepare panel's shop button opened the shop";
    EXPECT_EQ(sawOverlay, !beforeStart) << "the character walked into the shop zone";
    // Loaded from storage and not taken from the record in memory, so this shows what was really
    // written.
    ObjPlayer saved = GameSaverStorage::Instance().Load();
    EXPECT_EQ(saved.gun.gunIndex, 1);
    EXPECT_EQ(saved.gun.costIndex, 0) << "the next gun starts unpaid";
    EXPECT_EQ(saved.bag.GetItem(GameConsts::Coin)->count, RecordCoins())
        << "the last payment was saved at once";
    // Buying must not leave the bot stuck in the shop: it still has to close the panel and start
    // the level.
    if (beforeStart) {
        ASSERT_TRUE(FramesUntil([] { return State() == EGameState::GamePlaying; }, 60))
            << "the shop's close button, then the start";
    }
    world().SetInputBackend(&world().scriptedInput());
}

// The parameter is `beforeStart`, and the names make a failing case readable in the test output.
INSTANTIATE_TEST_SUITE_P(Shops, BotShoppingTest, ::testing::Values(true, false), [](const auto& info) {
    return info.param ? "PanelBeforeTheStart" : "ZoneDuringPlay";
});

}  // namespace
}  // namespace brelka::test
