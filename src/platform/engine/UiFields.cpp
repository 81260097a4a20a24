// The retained user interface: canvases, rect transforms, images, texts, buttons, toggles,
// sliders and the event system, and the sprite atlases images name by path.
#include "platform/engine/EngineFields.h"
#include "platform/scene/AssetLoaders.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace platform {

// {"atlas": "ItemAtlas", "name": "coin"}
void VisitFields(SpriteName& s, FieldVisitor& v) {
    Field(v, "atlas", s.atlas);
    Field(v, "name", s.name);
}

namespace {

void VisitGraphic(Graphic& g, FieldVisitor& v) {
    Field(v, "color", g.color);
    Field(v, "raycastTarget", g.raycastTarget);
}

void VisitSelectable(Selectable& s, FieldVisitor& v) {
    Field(v, "interactable", s.interactable);
    Field(v, "targetGraphic", s.targetGraphic);
}

}  // namespace

void RegisterUiFields(ComponentRegistry& registry) {
    registry.Register<Canvas>([](Canvas& c, FieldVisitor& v) {
        static const std::vector<EnumName> kModes = EnumNamesUpTo(CanvasRenderMode::ScreenSpaceCamera);
        EnumField(v, "renderMode", c.renderMode, kModes);
        Field(v, "worldCamera", c.worldCamera);
        Field(v, "sortingOrder", c.sortingOrder);
        Field(v, "referenceResolution", c.referenceResolution);
        static const std::vector<EnumName> kMatch = EnumNamesUpTo(ScreenMatchMode::Shrink);
        EnumField(v, "screenMatchMode", c.screenMatchMode, kMatch);
        Field(v, "matchWidthOrHeight", c.matchWidthOrHeight);
    });
    registry.Register<RectTransform>([](RectTransform& r, FieldVisitor& v) {
        Property<Vector2>(
            v, "anchorMin", [&] { return r.anchorMin(); }, [&](Vector2 a) { r.SetAnchorMin(a); });
        Property<Vector2>(
            v, "anchorMax", [&] { return r.anchorMax(); }, [&](Vector2 a) { r.SetAnchorMax(a); });
        Property<Vector2>(
            v, "pivot", [&] { return r.pivot(); }, [&](Vector2 a) { r.SetPivot(a); });
        Property<Vector2>(
            v, "anchoredPosition", [&] { return r.anchoredPosition(); },
            [&](Vector2 a) { r.SetAnchoredPosition(a); });
        Property<Vector2>(
            v, "sizeDelta", [&] { return r.sizeDelta(); }, [&](Vector2 a) { r.SetSizeDelta(a); });
    });
    registry.Register<Image>([](Image& i, FieldVisitor& v) {
        VisitGraphic(i, v);
        Property<SpriteName>(
            v, "sprite", [&] { return i.spriteName(); },
            [&](const SpriteName& s) { i.SetSprite(s.atlas, s.name); });
        static const std::vector<EnumName> kTypes = EnumNamesUpTo(ImageType::Filled);
        EnumField(v, "type", i.type, kTypes);
        static const std::vector<EnumName> kMethods = EnumNamesUpTo(FillMethod::Radial360);
        EnumField(v, "fillMethod", i.fillMethod, kMethods);
        Property<float>(
            v, "fillAmount", [&] { return i.fillAmount(); }, [&](float f) { i.SetFillAmount(f); });
    });
    registry.Register<Text>([](Text& t, FieldVisitor& v) {
        VisitGraphic(t, v);
        Property<std::string>(
            v, "text", [&] { return t.text(); }, [&](std::string s) { t.SetText(std::move(s)); });
        Field(v, "fontSize", t.fontSize);
        static const std::vector<EnumName> kAnchors = EnumNamesUpTo(TextAnchor::LowerRight);
        EnumField(v, "alignment", t.alignment, kAnchors);
    });
    registry.Register<Button>([](Button& b, FieldVisitor& v) { VisitSelectable(b, v); });
    registry.Register<Toggle>([](Toggle& t, FieldVisitor& v) {
        VisitSelectable(t, v);
        Field(v, "graphic", t.graphic);
        Property<bool>(
            v, "isOn", [&] { return t.isOn(); }, [&](bool on) { t.SetIsOnWithoutNotify(on); });
    });
    registry.Register<Slider>([](Slider& s, FieldVisitor& v) {
        VisitSelectable(s, v);
        Field(v, "fillRect", s.fillRect);
        Field(v, "handleRect", s.handleRect);
        Property<float>(
            v, "minValue", [&] { return s.minValue(); }, [&](float m) { s.SetRange(m, s.maxValue()); });
        Property<float>(
            v, "maxValue", [&] { return s.maxValue(); }, [&](float m) { s.SetRange(s.minValue(), m); });
        Property<bool>(
            v, "wholeNumbers", [&] { return s.wholeNumbers(); }, [&](bool w) { s.SetWholeNumbers(w); });
        Property<float>(
            v, "value", [&] { return s.value(); }, [&](float x) { s.SetValueWithoutNotify(x); });
    });
    registry.Register<EventSystem>();
    registry.Register<GridLayoutGroup>([](GridLayoutGroup& g, FieldVisitor& v) {
        Field(v, "cellSize", g.cellSize);
        Field(v, "spacing", g.spacing);
        Field(v, "columns", g.columns);
        Field(v, "padding", g.padding);
    });
}

void RegisterUiAssets(AssetLoaders& loaders) {
    loaders.Register<SpriteAtlas>("atlas", [](World& world, const std::string& path, std::string& error) {
        auto result = SpriteAtlas::Load(world, path);
        if (!result.atlas)
            error = result.error;
        return result.atlas;
    });
}

}  // namespace platform
