#include "ui/UiComponents.h"

#include "data/ImageHelper.h"
#include "diagnostics/Debugger.h"
#include "platform/core/World.h"
#include "platform/scene/AssetLoaders.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/ui/SpriteAtlas.h"
#include "ui/Cheat.h"
#include "ui/UIDebug.h"
#include "ui/UIDebugExtend.h"
#include "ui/UIDebugInfo.h"
#include "ui/UIDebugPlaying.h"
#include "ui/UIGamePlaying.h"
#include "ui/UIGamePrepare.h"
#include "ui/UIGameResource.h"
#include "ui/UIGameShop.h"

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
    registry.Register<UIGameShop>([](UIGameShop& p, FieldVisitor& v) {
        VisitPanel(p, v);
        Field(v, "m_closeBtn", p.m_closeBtn);
    });
    registry.Register<UIGameResource>([](UIGameResource& r, FieldVisitor& v) {
        Field(v, "m_icon", r.m_icon);
        Field(v, "m_count", r.m_count);
        Field(v, "m_itemID", r.m_itemID);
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
