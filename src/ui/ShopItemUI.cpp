#include "ui/ShopItemUI.h"

#include <algorithm>
#include <string>

#include "events/EventManager.h"
#include "gameplay/character/Character.h"
#include "gameplay/guns/GunSystem.h"
#include "gameplay/level/CameraController.h"
#include "gameplay/level/Core.h"
#include "gameplay/waves/EnemyManager.h"
#include "save/GameSaver.h"
#include "ui/ButtonClick.h"

Character* ShopItemUI::Owner() {
    Core* core = Core::Instance();
    return core ? core->Character() : nullptr;
}

bool ShopItemUI::TakeIndex() {
    if (indexTaken_)
        return true;
    Character* character = Owner();
    GunSystem* guns = character ? character->GunSystem() : nullptr;
    if (!guns || config.empty())
        return false;
    index_ = std::min(static_cast<int>(config.size()) - 1, guns->GunIndex());
    indexTaken_ = true;
    return true;
}

void ShopItemUI::Awake() {
    // The interface and the level wake together; without the level's character yet, the card
    // takes the gun level at its first refresh instead.
    TakeIndex();
    SubscribeClick(button_Sure, this, &ShopItemUI::OnClick);
    if (platform::Button* button = button_Sure.Get())
        if (platform::Graphic* picture = button->targetGraphic.Get())
            buttonReadyColor_ = picture->color;
    // The card may stay open while kills (or the dev buttons) change the coins.
    if (EventManager* events = EventManager::Instance()) {
        events->AddListener(EEventType::Logic_AddItem, EventHandle::Bind(this, &ShopItemUI::CoinsChanged),
                            gameObject());
        events->AddListener(EEventType::Logic_ReduceItem, EventHandle::Bind(this, &ShopItemUI::CoinsChanged),
                            gameObject());
    }
}

bool ShopItemUI::CoinsChanged(const IEvent& /*evt*/) {
    // The record announces the change before the level's balance follows it: look next frame.
    coinsChanged_ = true;
    return true;
}

void ShopItemUI::Update() {
    if (!coinsChanged_)
        return;
    coinsChanged_ = false;
    Refresh();
}

void ShopItemUI::OnEnable() {
    Refresh();
}

bool ShopItemUI::max() const {
    Character* character = Owner();
    GunSystem* guns = character ? character->GunSystem() : nullptr;
    return guns && index_ < guns->GunIndex();
}

const GunData* ShopItemUI::data() const {
    if (config.empty())
        return nullptr;
    return &config[static_cast<std::size_t>(std::clamp(index_, 0, static_cast<int>(config.size()) - 1))];
}

void ShopItemUI::Refresh() {
    canClick_ = false;
    if (!TakeIndex())
        return;
    GunData& entry = config[static_cast<std::size_t>(index_)];
    entry.costIndex = GameSaver::Instance().Record().gun.costIndex;
    Character* character = Owner();
    // An upgrade without costs is not for sale (it would be given away).
    canClick_ = character && !entry.costs.empty() &&
                character->CoinManager().AllCoin() >= entry.GetCurrentCost() && !max();
    SetCost();
    SetSlider();
    SetIcon();
    SetLv();
    SetButton();
}

void ShopItemUI::SetButton() {
    platform::Button* button = button_Sure.Get();
    platform::Graphic* picture = button ? button->targetGraphic.Get() : nullptr;
    if (picture)
        picture->color = canClick_ ? buttonReadyColor_ : buttonLockedColor;
}

void ShopItemUI::SetCost() {
    platform::Text* text = text_Cost.Get();
    if (!text)
        return;
    const bool full = max();
    text->SetText(full ? std::string("Max") : std::to_string(data()->GetCurrentCost()));
    text->color = canClick_ || full ? platform::Color::White() : costLockedColor;
}

void ShopItemUI::SetSlider() {
    platform::Slider* slider = slider_Value.Get();
    if (!slider)
        return;
    const GunData* entry = data();
    const std::int64_t all = entry->GetAllCost();
    // Once the last upgrade is bought the bar is full, whatever the record's payments say.
    const float share = max()     ? 1.0f
                        : all > 0 ? static_cast<float>(entry->GetElapsedCost()) / static_cast<float>(all)
                                  : 0.0f;
    slider->SetValueWithoutNotify(share);
}

void ShopItemUI::SetIcon() {
    if (platform::Image* icon = image_Icon.Get())
        icon->SetSprite(data()->sprite.atlas, data()->sprite.name);
}

void ShopItemUI::SetLv() {
    if (platform::Text* current = text_CurrentLv.Get())
        current->SetText("Lv" + std::to_string(index_ + 1));
    if (platform::Text* next = text_NextLv.Get())
        next->SetText("Lv" + std::to_string(index_ + 2));
}

void ShopItemUI::OnClick() {
    if (!canClick_)
        return;
    Character* character = Owner();
    GunSystem* guns = character ? character->GunSystem() : nullptr;
    if (!guns)
        return;
    GunData& entry = config[static_cast<std::size_t>(index_)];
    ObjPlayer& record = GameSaver::Instance().Record();
    character->CoinManager().Reduce(entry.GetCurrentCost());
    entry.costIndex = std::min(entry.costIndex + 1, static_cast<std::int32_t>(entry.costs.size()));
    record.gun.costIndex = entry.costIndex;
    if (entry.GetElapsedCost() == entry.GetAllCost()) {
        index_ = std::min(index_ + 1, static_cast<int>(config.size()) - 1);
        guns->SetGunIndex(guns->GunIndex() + 1);
        guns->Upgrade();
        if (!max())
            record.gun.costIndex = 0;
    }
    // Coins spent and progress paid must survive a crash before the level ends.
    GameSaver::Instance().Save();
    Refresh();
}
