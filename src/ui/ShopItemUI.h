// The gun shop's upgrade card for the character's current gun level: the level now and next,
// the gun's picture, the next payment and a progress bar. Each click pays the next cost of the
// level; paying the last one switches the character to the next gun at once. The payments
// made and the gun index live in the player record. While the next payment is out of reach
// (or everything is bought) the buy button is greyed, so the price stays readable on it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/GunData.h"

class Character;
class IEvent;

class ShopItemUI : public platform::Component {
public:
    platform::Handle<platform::Image> image_Icon;
    /// Share of the current level's costs already paid (0..1).
    platform::Handle<platform::Slider> slider_Value;
    platform::Handle<platform::Text> text_CurrentLv;
    platform::Handle<platform::Text> text_NextLv;
    /// The next payment, or "Max".
    platform::Handle<platform::Text> text_Cost;
    platform::Handle<platform::Button> button_Sure;
    /// Entry i sells the upgrade from gun i to gun i + 1 (one entry fewer than guns).
    std::vector<GunData> config;
    /// The price's colour while the next payment is out of reach (red by default).
    platform::Color costLockedColor = platform::Color::Red();
    /// The buy button's picture (its target graphic) while nothing can be bought; while the
    /// next payment is affordable the picture keeps the colour it was made with.
    platform::Color buttonLockedColor{0.33f, 0.35f, 0.38f, 1};

    /// The position in config of the entry shown.
    int index() const { return index_; }
    /// Whether the next payment is affordable and the last upgrade is not yet bought.
    bool canClick() const { return canClick_; }
    /// The last upgrade of config has been bought: index < the character's gun index.
    bool max() const;
    /// The entry shown, with the record's payments (null without config).
    const GunData* data() const;

    /// Pays the next cost when affordable; a paid-up level moves to the next gun.
    void OnClick();
    /// Reads the record and the coins again and shows the entry.
    void Refresh();

    /// Takes the character's gun level, subscribes to the button and follows coin changes.
    void Awake() override;
    /// Every time the card becomes active it refreshes.
    void OnEnable() override;
    /// Refreshes once after coins came or went.
    void Update() override;

private:
    static Character* Owner();
    /// Coins came or went while the card shows: whether it can be paid may have changed.
    bool CoinsChanged(const IEvent& evt);
    bool TakeIndex();
    void SetCost();
    void SetSlider();
    void SetIcon();
    void SetLv();
    void SetButton();

    int index_ = 0;
    bool indexTaken_ = false;
    bool canClick_ = false;
    bool coinsChanged_ = false;
    platform::Color buttonReadyColor_ = platform::Color::White();
};
