#include "ui/UiComponents.h"

#include "data/ImageHelper.h"
#include "diagnostics/Debugger.h"
#include "platform/core/World.h"
#include "platform/scene/AssetLoaders.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/ui/SpriteAtlas.h"
#include "ui/Cheat.h"
#include "ui/MainUI.h"
#include "ui/ShopItemUI.h"
#include "ui/ShopUI.h"
#include "ui/UIAreaStatus.h"
#include "ui/UIDebug.h"
#include "ui/UIDebugExtend.h"
#include "ui/UIDebugInfo.h"
#include "ui/UIDebugLevel.h"
#include "ui/UIDebugLevelItem.h"
#include "ui/UIDebugPlaying.h"
#include "ui/UIGameLose.h"
#include "ui/UIGamePause.h"
#include "ui/UIGamePlaying.h"
#include "ui/UIGamePrepare.h"
#include "ui/UIGameResource.h"
#include "ui/UIGameShop.h"
#include "ui/UIGameWin.h"
#include "ui/UIHitFlash.h"

namespace {

using platform::Field;
using platform::FieldVisitor;

// An atlas resource named by the item tables: the sprite when both exist, else a warning.
std::optional<BK::Sprite> LookUpSprite(const std::string& atlasName, const std::string& spriteName) {
    platform::World& world = platform::World::Current();
    std::string error;
    auto atlas = platform::AssetLoaders::Of(world).Load<platform::SpriteAtlas>(world, atlasName, error);
    if (!atlas) {
        BK::Debugger::LogWarning("[Brelka] GetSprite: {0}", error);
        return std::nullopt;
    }
    if (!atlas->Has(spriteName)) {
        BK::Debugger::LogWarning("[Brelka] GetSprite: the atlas {0} has no sprite {1}", atlasName,
                                 spriteName);
        return std::nullopt;
    }
    return BK::Sprite{atlasName, spriteName};
}

void VisitPanel(UIBasePanel& p, FieldVisitor& v) {
    Field(v, "m_uiRoot", p.m_uiRoot);
}

}  // namespace

void RegisterUiComponents(platform::ComponentRegistry& registry) {
    BK::ImageHelper::SetAtlasLookup(&LookUpSprite);

    registry.Register<Cheat>();
    registry.Register<UIGamePrepare>([](UIGamePrepare& p, FieldVisitor& v) {
        VisitPanel(p, v);
        Field(v, "m_startBtn", p.m_startBtn);
        Field(v, "m_shopBtn", p.m_shopBtn);
    });
    registry.Register<UIGamePlaying>([](UIGamePlaying& p, FieldVisitor& v) {
        VisitPanel(p, v);
        Field(v, "m_winBtn", p.m_winBtn);
        Field(v, "m_loseBtn", p.m_loseBtn);
        Field(v, "m_addCoinBtn", p.m_addCoinBtn);
        Field(v, "m_reduceCoinBtn", p.m_reduceCoinBtn);
    });
    registry.Register<UIGameWin>([](UIGameWin& p, FieldVisitor& v) {
        VisitPanel(p, v);
        Field(v, "m_nextBtn", p.m_nextBtn);
        Field(v, "m_title", p.m_title);
        Field(v, "m_nextCaption", p.m_nextCaption);
        Field(v, "lastTitle", p.lastTitle);
        Field(v, "lastCaption", p.lastCaption);
    });
    registry.Register<UIGamePause>([](UIGamePause& p, FieldVisitor& v) {
        VisitPanel(p, v);
        Field(v, "m_resumeBtn", p.m_resumeBtn);
        Field(v, "m_restartBtn", p.m_restartBtn);
        Field(v, "m_pauseBtn", p.m_pauseBtn);
    });
    registry.Register<UIGameLose>([](UIGameLose& p, FieldVisitor& v) {
        VisitPanel(p, v);
        Field(v, "m_restartBtn", p.m_restartBtn);
    });
    registry.Register<UIGameShop>([](UIGameShop& p, FieldVisitor& v) {
        VisitPanel(p, v);
        Field(v, "m_closeBtn", p.m_closeBtn);
    });
    registry.Register<ShopUI>();
    registry.Register<ShopItemUI>([](ShopItemUI& s, FieldVisitor& v) {
        Field(v, "image_Icon", s.image_Icon);
        Field(v, "slider_Value", s.slider_Value);
        Field(v, "text_CurrentLv", s.text_CurrentLv);
        Field(v, "text_NextLv", s.text_NextLv);
        Field(v, "text_Cost", s.text_Cost);
        Field(v, "button_Sure", s.button_Sure);
        Field(v, "config", s.config);
        Field(v, "costLockedColor", s.costLockedColor);
        Field(v, "buttonLockedColor", s.buttonLockedColor);
    });
    registry.Register<UIGameResource>([](UIGameResource& r, FieldVisitor& v) {
        Field(v, "m_icon", r.m_icon);
        Field(v, "m_count", r.m_count);
        Field(v, "m_itemID", r.m_itemID);
    });
    registry.Register<MainUI>([](MainUI& m, FieldVisitor& v) {
        Field(v, "countDownGo", m.countDownGo);
        Field(v, "text_CountDown", m.text_CountDown);
        Field(v, "text_Level", m.text_Level);
        Field(v, "text_Forecast", m.text_Forecast);
        Field(v, "waveGo", m.waveGo);
        Field(v, "text_Wave", m.text_Wave);
    });
    registry.Register<UIAreaStatus>([](UIAreaStatus& a, FieldVisitor& v) {
        Field(v, "m_text", a.m_text);
        Field(v, "m_hintGo", a.m_hintGo);
        Field(v, "m_hint", a.m_hint);
        Field(v, "openHint", a.openHint);
        Field(v, "sealedHint", a.sealedHint);
    });
    registry.Register<UIHitFlash>([](UIHitFlash& f, FieldVisitor& v) {
        Field(v, "duration", f.duration);
        Field(v, "strength", f.strength);
    });
    registry.Register<UIDebug>([](UIDebug& d, FieldVisitor& v) {
        VisitPanel(d, v);
        Field(v, "m_debugPanel", d.m_debugPanel);
        Field(v, "m_debugBtn", d.m_debugBtn);
    });
    registry.Register<UIDebugExtend>();
    registry.Register<UIDebugInfo>([](UIDebugInfo& d, FieldVisitor& v) {
        VisitPanel(d, v);
        Field(v, "m_fpsTxt", d.m_fpsTxt);
    });
    registry.Register<UIDebugLevel>([](UIDebugLevel& d, FieldVisitor& v) {
        Field(v, "m_levelParent", d.m_levelParent);
        Field(v, "m_levelItem", d.m_levelItem);
        Field(v, "m_curLevelName", d.m_curLevelName);
    });
    registry.Register<UIDebugLevelItem>([](UIDebugLevelItem& d, FieldVisitor& v) {
        Field(v, "m_btn", d.m_btn);
        Field(v, "m_txt", d.m_txt);
        Field(v, "m_levelid", d.m_levelid);
    });
    registry.Register<UIDebugPlaying>([](UIDebugPlaying& d, FieldVisitor& v) {
        Field(v, "m_winBtn", d.m_winBtn);
        Field(v, "m_loseBtn", d.m_loseBtn);
        Field(v, "m_addCoinBtn", d.m_addCoinBtn);
        Field(v, "m_showInfoTog", d.m_showInfoTog);
        Field(v, "m_screenScaleTog", d.m_screenScaleTog);
        Field(v, "m_joystickTog", d.m_joystickTog);
        Field(v, "m_screenW", d.m_screenW);
        Field(v, "m_screenH", d.m_screenH);
    });
}
