// The gun shop on the shipped GameUI scene beside a small arena with the shipped character
// (three guns; the card sells two upgrades: costs 100, 200, 300, then 300, 500, 700).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/GameConsts.h"
#include "events/EventCenter.h"
#include "events/EventManager.h"
#include "events/GameEvent.h"
#include "gameplay/GameplayComponents.h"
#include "gameplay/character/Character.h"
#include "gameplay/guns/GunSystem.h"
#include "gameplay/level/CameraController.h"
#include "gameplay/level/Core.h"
#include "gameplay/waves/EnemyManager.h"
#include "input/InputComponents.h"
#include "platform/engine/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "save/GameSaver.h"
#include "support/WorldTest.h"
#include "ui/ShopItemUI.h"
#include "ui/UIAreaStatus.h"
#include "ui/UiComponents.h"

namespace brelka::test {
namespace {

using platform::Color;
using platform::Vector2;

// Sets coins and gun progress in the save record, loads an arena and the game's UI scene together,
// and then buys upgrades by clicking the card's button with the scripted pointer. Load must come
// first in every test, because it writes the record before the scenes read it and finds the card
// that the other helpers use unchecked. Results are compared between the card, the character's own
// coins and guns, and the record, which have to stay in step. The last tests cover the wave and
// area displays that share the two scenes.
class ShopTest : public WorldTest {
public:
    ShopTest() {
        platform::InstallEngine(world());
        auto& registry = platform::ComponentRegistry::Of(world());
        // Both scenes draw on these registrations, the arena on the gameplay types and the UI
        // scene on the others, so all three come before any load.
        RegisterGameplayComponents(registry);
        RegisterInputComponents(registry);
        RegisterUiComponents(registry);
        // The arena comes from the tests' folder, everything else from the shipped assets.
        auto roots = world().application().assetRoots();
        // The test folders are added behind the existing roots, so the shipped assets stay
        // reachable.
        roots.push_back(std::filesystem::path(BRELKA_TEST_DATA_DIR) / "ui");
        roots.push_back(std::filesystem::path(BRELKA_TEST_DATA_DIR) / "gameplay");
        world().application().SetAssetRoots(roots);
    }
    /// The record as a run would have it, then the two scenes.
    void Load(int coins, int gunIndex, int costIndex, const char* arena = "ShopArena") {
        // The record is filled before the scenes load, so that the character and the card start
        // from these values instead of being changed afterwards.
        ObjPlayer& record = GameSaver::Instance().Record();
        record.bag.GetItem(GameConsts::Coin)->count = coins;
        record.gun.gunIndex = gunIndex;
        record.gun.costIndex = costIndex;
        platform::LoadError error;
        // A fatal assertion leaves only this function; the test body that called Load still goes
        // on.
        ASSERT_NE(platform::SceneManager::Of(world()).LoadScene(arena, &error), nullptr) << error.ToString();
        ASSERT_NE(platform::SceneManager::Of(world()).LoadScene("GameUI", &error), nullptr)
            << error.ToString();
        // The scenes get a frame to start before the shop key is sent, since a dispatch reaches
        // those who are listening at that moment.
        Frames(1);
        Utility::EventCenter::Dispatch<bool>("ShopUI", true);
        Frames(1);
        // The UI scene has two cards. This is the one on the overlay, not the one inside the shop
        // panel.
        card = Card("Canvas/ShopOverlay/Card");
        ASSERT_NE(card, nullptr);
    }
    // Needs a path with a slash: without one, npos + 1 wraps round to 0 and the object would be
    // searched for below itself. A path that is not found gives null without failing the test.
    platform::GameObject* Find(const std::string& path) {
        const std::size_t slash = path.find('/');
        platform::GameObject* go = world().Find(path.substr(0, slash));
        platform::Transform* t = go ? go->transform()->Find(path.substr(slash + 1)) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    ShopItemUI* Card(const std::string& path) {
        platform::GameObject* go = Find(path);
        return go ? go->GetComponent<ShopItemUI>() : nullptr;
    }
    // Clicks at the button's place whether or not it can be used, so the tests can also try
    // purchases that must be refused.
    void Buy() {
        platform::Rect r =
            card->button_Sure->gameObject()->GetComponent<platform::RectTransform>()->pixelRect();
        Vector2 at(r.x + r.width / 2, r.y + r.height / 2);
        world().scriptedInput().SetMouse(at, true);
        Frames(1);
        world().scriptedInput().SetMouse(at, false);
        Frames(1);
    }
    std::string Cost() { return card->text_Cost->text(); }
    Color CostColour() { return card->text_Cost->color; }
    Color ButtonColour() { return card->button_Sure->targetGraphic->color; }
    float Bar() { return card->slider_Value->value(); }
    // Reads the character's purse and not the saved bag, so a test can compare the two.
    int Coins() { return Core::Instance()->Character()->CoinManager().AllCoin(); }
    GunSystem& Guns() { return *Core::Instance()->Character()->GunSystem(); }
    ObjGun& RecordGun() { return GameSaver::Instance().Record().gun; }

    ShopItemUI* card = nullptr;
};

TEST_F(ShopTest, AnInstalmentIsPaidWhenAffordableAndTheButtonGreysWithARedPriceWhenNot) {
    // Gun 0 with one instalment paid: 100 of 100 + 200 + 300 = 600 fills the bar to 100 / 600, and
    // the next one costs 200.
    Load(250, 0, 1);
    const Color ready = ButtonColour();
    EXPECT_NE(ready, card->buttonLockedColor);
    EXPECT_EQ(Cost(), "200");
    EXPECT_EQ(CostColour(), Color::White());
    EXPECT_FLOAT_EQ(Bar(), 100.0f / 600.0f);
    EXPECT_EQ(card->text_CurrentLv->text(), "Lv1");
    EXPECT_EQ(card->text_NextLv->text(), "Lv2");
    Buy();
    // 250 - 200 = 50 coins are left, too few for the 300 now due. The bar moves on to (100 + 200)
    // / 600.
    EXPECT_EQ(Coins(), 50);
    EXPECT_EQ(GameSaver::Instance().Record().bag.GetItem(GameConsts::Coin)->count, 50);
    EXPECT_EQ(Cost(), "300");
    // The locked colours are compared with the card's own fields, so they can be restyled; the two
    // loose checks below only hold the price to a red look.
    EXPECT_EQ(CostColour(), card->costLockedColor);
    EXPECT_GT(CostColour().r, 0.9f) << "still plainly a red price";
    EXPECT_LT(CostColour().g, 0.6f);
    EXPECT_EQ(ButtonColour(), card->buttonLockedColor);
    EXPECT_FLOAT_EQ(Bar(), 300.0f / 600.0f);
    EXPECT_EQ(RecordGun().costIndex, 2);
    Buy();
    EXPECT_EQ(Coins(), 50) << "not affordable: nothing is paid";
    EXPECT_EQ(RecordGun().costIndex, 2);
    EXPECT_TRUE(std::filesystem::exists(dataDir() / "SaveData_1")) << "the payment is saved";
}

TEST_F(ShopTest, CoinsThatComeOrGoWhileTheCardShowsChangeWhetherItCanBeBought) {
    Load(250, 0, 2);  // 300 due
    ::CoinManager& coins = Core::Instance()->Character()->CoinManager();
    ASSERT_FALSE(card->canClick());
    coins.Add(100);
    // The coins change outside the card, which gets a frame to notice it.
    Frames(1);
    EXPECT_TRUE(card->canClick());
    EXPECT_EQ(CostColour(), Color::White());
    EXPECT_NE(ButtonColour(), card->buttonLockedColor);
    // 250 + 100 = 350 coins cover the 300 due. This is the last instalment, so the gun changes, 50
    // coins remain, and the card goes on to the next upgrade.
    Buy();
    EXPECT_EQ(Coins(), 50);
    EXPECT_EQ(Guns().GunIndex(), 1);
    EXPECT_EQ(Cost(), "300") << "the next gun's first instalment";
    // 50 + 250 = 300 is exactly the price, and that is enough. One coin less, 299, locks the card
    // again.
    coins.Add(250);
    Frames(1);
    EXPECT_TRUE(card->canClick());
    coins.Reduce(1);
    Frames(1);
    EXPECT_FALSE(card->canClick());
    EXPECT_EQ(CostColour(), card->costLockedColor);
    EXPECT_EQ(ButtonColour(), card->buttonLockedColor);
}

TEST_F(ShopTest, PayingTheLastInstalmentSwitchesTheGunAndStartsTheNextLevelUnpaid) {
    Load(1000, 0, 2);
    Buy();
    // 1000 - 300 = 700. As this completes the upgrade, the gun index goes up and the paid count
    // starts again at 0 for the new gun, which is why the bar is empty.
    EXPECT_EQ(Coins(), 700);
    EXPECT_EQ(Guns().GunIndex(), 1);
    EXPECT_EQ(RecordGun().gunIndex, 1);
    EXPECT_EQ(RecordGun().costIndex, 0);
    EXPECT_EQ(card->index(), 1);
    EXPECT_EQ(Cost(), "300");
    EXPECT_FLOAT_EQ(Bar(), 0);
    EXPECT_EQ(card->text_CurrentLv->text(), "Lv2");
    EXPECT_EQ(card->text_NextLv->text(), "Lv3");
}

TEST_F(ShopTest, AfterTheLastUpgradeTheCardReadsMaxWithAFullBarAndTakesNoMoreCoins) {
    Load(5000, 1, 2);
    Buy();  // 700 pays the last upgrade
    EXPECT_EQ(Guns().GunIndex(), 2);
    EXPECT_TRUE(card->max());
    EXPECT_EQ(Cost(), "Max");
    EXPECT_EQ(CostColour(), Color::White());
    EXPECT_EQ(ButtonColour(), card->buttonLockedColor) << "nothing more to buy";
    EXPECT_FLOAT_EQ(Bar(), 1);
    // After an ordinary upgrade the count returns to 0. After the last one there is no next price
    // list, so it stays at 3, the number of instalments of 300, 500 and 700.
    EXPECT_EQ(RecordGun().costIndex, 3) << "the paid count stays full";
    const int coins = Coins();
    Buy();
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Guns().GunIndex(), 2);
}

TEST_F(ShopTest, ARecordPastTheLastUpgradeOpensTheCardAtMax) {
    // With two upgrades on the card the last valid index is 1, so gun 2 is held to that entry and
    // shown as Max. The bar is full although the record says no instalment is paid.
    Load(5000, 2, 0);
    EXPECT_EQ(card->index(), 1);
    EXPECT_TRUE(card->max());
    EXPECT_EQ(Cost(), "Max");
    EXPECT_FLOAT_EQ(Bar(), 1);
}

TEST_F(ShopTest, TheOverlayFollowsTheShopKeyAndThePanelCardSharesTheRecord) {
    Load(400, 0, 0);
    EXPECT_TRUE(Find("Canvas/ShopOverlay")->activeSelf());
    // The overlay must react during the dispatch itself, as no frame is run before the check.
    Utility::EventCenter::Dispatch<bool>("ShopUI", false);
    EXPECT_FALSE(Find("Canvas/ShopOverlay")->activeSelf());
    Buy();  // a hidden card takes no click
    EXPECT_EQ(Coins(), 400);

    Utility::EventCenter::Dispatch<bool>("ShopUI", true);
    Buy();
    // The first instalment costs 100, so 400 becomes 300; the hidden click before it took nothing.
    EXPECT_EQ(Coins(), 300);
    ShopItemUI* panelCard = Card("Canvas/Shop/ShopRoot/Card");
    ASSERT_NE(panelCard, nullptr);
    // The shop panel is not open, so its card is refreshed by hand. With one instalment paid it
    // has to ask for the second, 200.
    panelCard->Refresh();
    EXPECT_EQ(panelCard->text_Cost->text(), "200") << "both cards read the payments from the record";
}

TEST_F(ShopTest, TheCountdownForecastsTheComingWaveAndAnArmedLevelShowsNoAreaStates) {
    Load(0, 0, 0);
    EnemyManager* waves = Core::Instance()->EnemyManager();
    ASSERT_NE(waves, nullptr);
    // Wave settings are replaced after loading, so the forecast has to read them when the
    // countdown begins. Wave 1 in the text is settings[0] with its 8 enemies; the 12 of the second
    // entry must not appear.
    waves->settings.resize(2);
    waves->settings[0].count = 8;
    waves->settings[1].count = 12;
    Utility::EventCenter::Dispatch<float>("CountDown", 3.0f);
    auto* forecast = Find("Canvas/HUD/CountDown/Forecast")->GetComponent<platform::Text>();
    EXPECT_EQ(forecast->text(), "第1波 8个敌人");
    EXPECT_EQ(Find("Canvas/HUD/Areas")->GetComponent<platform::Text>()->text(), "")
        << "the character carries a gun: no sealed or open areas";
    EXPECT_FALSE(Find("Canvas/HUD/AreaHint")->activeSelf()) << "and nothing to push";
}

TEST_F(ShopTest, TheWaveUnderWayShowsFromItsCountdownOn) {
    Load(0, 0, 0);
    EnemyManager* waves = Core::Instance()->EnemyManager();
    ASSERT_NE(waves, nullptr);
    platform::GameObject* box = Find("Canvas/HUD/Wave");
    auto* wave = Find("Canvas/HUD/Wave/Caption")->GetComponent<platform::Text>();
    EXPECT_FALSE(box->activeSelf()) << "before the first countdown there is no wave";
    // Three entries give the total in the caption, and the first countdown counts as wave 1, hence
    // 1/3.
    waves->settings.resize(3);
    Utility::EventCenter::Dispatch<float>("CountDown", 3.0f);
    EXPECT_TRUE(box->activeSelf());
    EXPECT_EQ(wave->text(), "第1/3波");
    // One second more than the countdown of 3 s, so the check falls after its end.
    Seconds(4);
    EXPECT_TRUE(box->activeSelf()) << "the wave stays shown after its countdown";
}

TEST_F(ShopTest, AGunlessLevelSaysWhatToPushUntilEveryAreaIsSealed) {
    Load(0, 0, 0, "GunlessArena");
    // The event is raised directly rather than through the game controller, as the area display
    // only needs to hear that play has begun.
    EventManager::Instance()->TriggerEvent(GameEvent(EEventType::Game_Playing));
    Seconds(0.3);  // the probe's first look
    auto* areas = Find("Canvas/HUD/Areas")->GetComponent<platform::Text>();
    auto* status = Find("Canvas/HUD/Areas")->GetComponent<UIAreaStatus>();
    auto* hint = Find("Canvas/HUD/AreaHint/Caption")->GetComponent<platform::Text>();
    EXPECT_EQ(areas->text(), "区域1 畅通\n区域2 畅通");
    EXPECT_TRUE(Find("Canvas/HUD/AreaHint")->activeSelf());
    // The hint is compared with the component's own text, so its wording can change without
    // breaking the test.
    EXPECT_EQ(hint->text(), status->openHint);
    for (const char* side : {"West", "East"}) {
        platform::GameObject* crate = world().Find(std::string("Obstacle ") + side);
        ASSERT_NE(crate, nullptr);
        // The sign follows the first letter of the side. Each crate is put a little off x = -2 or
        // x = 2, West at (-1.8, 0, 0.3) and East at (2.2, 0, 0.3), so the final snap into place is
        // tested too.
        crate->transform()->SetPosition(platform::Vector3(side[0] == 'W' ? -2.0f : 2.0f, 0, 0) +
                                        platform::Vector3(0.2f, 0, 0.3f));
        Frames(2);
    }
    Seconds(2);  // the crates snap into their places, then the probe looks again
    EXPECT_EQ(areas->text(), "区域1 已封堵\n区域2 已封堵");
    EXPECT_EQ(hint->text(), status->sealedHint);
    // The result hides the hint, but the area states stay as they last were.
    EventManager::Instance()->TriggerEvent(GameEvent(EEventType::Game_Win));
    EXPECT_FALSE(Find("Canvas/HUD/AreaHint")->activeSelf()) << "nothing more to do at the result";
    EXPECT_EQ(areas->text(), "区域1 已封堵\n区域2 已封堵");
}

}  // namespace
}  // namespace brelka::test
