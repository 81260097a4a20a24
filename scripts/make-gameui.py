#!/usr/bin/env python3
"""Writes assets/scenes/GameUI.scene.json, the user-interface scene loaded beside every level.

The document is long and regular; building it here keeps ids, anchors and captions consistent.
Run from the repository root after changing the layout, and commit the result.
"""
import json
import sys

def rect(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "fields": {
        "anchorMin": list(amin), "anchorMax": list(amax if amax else amin), "pivot": list(pivot),
        "anchoredPosition": list(pos), "sizeDelta": list(size)}}

def stretch():
    return rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0))

def node(name, components, children=(), id=None, active=True):
    n = {"name": name}
    if id:
        n["id"] = id
    if not active:
        n["active"] = False
    n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n

def image(color="#FFFFFF", sprite=None, raycast=True, id=None, atlas="UIAtlas"):
    fields = {"color": color, "raycastTarget": raycast}
    if sprite:
        fields["sprite"] = {"atlas": atlas, "name": sprite}
    c = {"type": "Image", "fields": fields}
    if id:
        c["id"] = id
    return c

def text(value, size=48, color="#FFFFFF", align="MiddleCenter", id=None):
    c = {"type": "Text", "fields": {"text": value, "fontSize": size, "color": color, "alignment": align}}
    if id:
        c["id"] = id
    return c

def label(value, size=48, color="#FFFFFF", id=None):
    return node("Label", [stretch(), text(value, size, color, id=id)])

def button(name, caption, r, color="#3C8CDC", id=None, caption_size=48, caption_id=None):
    picture = id + "Image" if id else None
    fields = {"targetGraphic": picture} if picture else {}
    return node(name, [r, image(color, "button", id=picture), {"type": "Button", "fields": fields}],
                [label(caption, caption_size, id=caption_id)], id=id)

def toggle(name, caption, pos, id):
    return node(name, [rect((0, 1), (0, 1), (0, 1), pos, (420, 90)), image("#FFFFFF00"),
                       {"type": "Toggle", "fields": {"graphic": id + "Check", "isOn": False}}], [
        node("Box", [rect((0, 0.5), (0, 0.5), (0, 0.5), (0, 0), (80, 80)), image("#DDDDDD", "button", raycast=False)], [
            node("Check", [rect(size=(64, 64)), image("#2E8B57", "check", raycast=False, id=id + "Check")])]),
        node("Label", [rect((0, 0), (1, 1), (0, 0.5), (100, 0), (-100, 0)), text(caption, 44, align="MiddleLeft")]),
    ], id=id)

def panel(name, component, root_children, root_components=(), extra_fields=None):
    fields = {"m_uiRoot": name + "Root"}
    fields.update(extra_fields or {})
    return node(name, [stretch(), {"type": component, "fields": fields}], [
        node(name + "Root", [stretch()] + list(root_components), root_children, id=name + "Root")])

def joystick():
    return node("JoyStick", [stretch(), {"type": "JoyStick", "fields": {
        "background": "stickBackground", "handle": "stickHandle", "radius": 100, "spring": False, "type": "Follow"}}], [
        node("Background", [rect(pos=(0, -560), size=(260, 260)), image("#FFFFFF55", "circle", raycast=False)],
             id="stickBackground"),
        node("Handle", [rect(pos=(0, -560), size=(120, 120)), image("#FFFFFFAA", "knob", raycast=False)],
             id="stickHandle"),
    ])

def hud(with_forecast, with_areas):
    main_fields = {"countDownGo": "countDown", "text_CountDown": "countDownText", "text_Level": "levelName"}
    if with_forecast:
        main_fields.update({"text_Forecast": "forecastText", "waveGo": "wave", "text_Wave": "waveText"})
    countdown_children = [node("Seconds", [rect((0.5, 1), None, (0.5, 1), (0, 0), (600, 220)),
                                           text("3", 180, "#FFD700", id="countDownText")])]
    if with_forecast:
        countdown_children.append(node("Forecast", [rect((0.5, 0), None, (0.5, 0), (0, 0), (800, 80)),
                                                    text("", 48, id="forecastText")]))
    children = [
        # On a backdrop like the coins': the arena under it may be light or dark.
        node("LevelName", [rect((0.5, 1), None, (0.5, 1), (0, -40), (300, 90)), image("#00000066", "panel", raycast=False)],
             [node("Caption", [stretch(), text("", 52, id="levelName")])]),
        node("Coins", [rect((0, 1), None, (0, 1), (30, -40), (320, 90)),
                       {"type": "UIGameResource", "fields": {"m_icon": "coinIcon", "m_count": "coinCount",
                                                             "m_itemID": 2010101}}], [
            node("Back", [stretch(), image("#00000066", "panel", raycast=False)]),
            node("Icon", [rect((0, 0.5), None, (0, 0.5), (10, 0), (70, 70)),
                          image("#FFFFFF", "coin", raycast=False, id="coinIcon", atlas="ItemAtlas")]),
            node("Count", [rect((0, 0), (1, 1), (0, 0.5), (95, 0), (-105, 0)),
                           text("0", 48, "#FFE066", "MiddleLeft", id="coinCount")]),
        ]),
        node("CountDown", [rect(pos=(0, 320), size=(800, 320))], countdown_children, id="countDown"),
    ]
    if with_forecast:
        # Which wave is under way, under the level's name.
        children.insert(1, node("Wave", [rect((0.5, 1), None, (0.5, 1), (0, -140), (220, 64)),
                                         image("#00000066", "panel", raycast=False)],
                                [node("Caption", [stretch(), text("", 40, "#FFE066", id="waveText")])], id="wave"))
    if with_areas:
        children.append(node("Areas", [rect((1, 1), None, (1, 1), (-30, -150), (360, 400)),
                                       text("", 40, align="UpperRight", id="areaText"),
                                       {"type": "UIAreaStatus", "fields": {
                                           "m_text": "areaText", "m_hintGo": "areaHint", "m_hint": "areaHintText"}}]))
        # What to do in a level without a gun, above the stick's resting place.
        children.append(node("AreaHint", [rect((0.5, 0), None, (0.5, 0), (0, 150), (1000, 90)),
                                          image("#00000088", "panel", raycast=False)],
                             [node("Caption", [stretch(), text("", 44, "#FFE066", id="areaHintText")])],
                             id="areaHint", active=False))
    return node("HUD", [stretch(), {"type": "MainUI", "fields": main_fields}], children)

def hit_flash():
    # A red rim at the edges of the screen, shown by UIHitFlash when the character is hit.
    def edge(name, amin, amax, pivot, size):
        return node(name, [rect(amin, amax, pivot, (0, 0), size), image("#FF2828", raycast=False)])
    return node("HitFlash", [stretch(), {"type": "UIHitFlash"}], [
        edge("Left", (0, 0), (0, 1), (0, 0.5), (56, 0)), edge("Right", (1, 0), (1, 1), (1, 0.5), (56, 0)),
        edge("Top", (0, 1), (1, 1), (0.5, 1), (0, 56)), edge("Bottom", (0, 0), (1, 0), (0.5, 0), (0, 56)),
    ])

def dev_button(name, caption, y, color, id):
    return button(name, caption, rect((1, 0.5), None, (1, 0.5), (-20, y), (200, 90)), color, id, 40)

def result_panel(name, component, title, color, button_name, caption, button_color, field, button_id,
                 texts=None):
    # texts: the panel's fields naming its title and the button's caption, when it changes them.
    fields = {field: button_id}
    title_id = caption_id = None
    if texts:
        title_id, caption_id = name + "Title", button_id + "Caption"
        fields.update({texts[0]: title_id, texts[1]: caption_id})
    return panel(name, component, [
        node("Title", [rect(pos=(0, 250), size=(900, 200)), text(title, 120, color, id=title_id)]),
        button(button_name, caption, rect(pos=(0, -150), size=(420, 140)), button_color, button_id, 56, caption_id),
    ], [image("#00000066", "panel")], fields)

def shop_card(name, id):
    # Gun i's card sells the upgrade to gun i + 1: the picture is the gun bought.
    config = [{"sprite": {"atlas": "UIAtlas", "name": "gun_2"}, "costs": [100, 200, 300]},
              {"sprite": {"atlas": "UIAtlas", "name": "gun_3"}, "costs": [300, 500, 700]}]
    return node(name, [rect(size=(900, 340)), image("#1E2A3AEE", "panel"),
                       {"type": "ShopItemUI", "fields": {
                           "image_Icon": id + "Icon", "slider_Value": id + "Slider", "text_CurrentLv": id + "Cur",
                           "text_NextLv": id + "Next", "text_Cost": id + "Cost", "button_Sure": id + "Buy",
                           "config": config,
                           # Out of reach: a grey button, the price in a light red that reads on it.
                           "costLockedColor": "#FF8080", "buttonLockedColor": "#3A3F47"}}], [
        node("Icon", [rect((0, 0.5), None, (0, 0.5), (30, 20), (200, 200)),
                      image("#FFFFFF", "gun_2", raycast=False, id=id + "Icon")]),
        node("CurrentLv", [rect((0, 1), None, (0, 1), (260, -30), (180, 80)), text("Lv1", 52, id=id + "Cur")]),
        node("Arrow", [rect((0, 1), None, (0, 1), (440, -30), (80, 80)), text("→", 52)]),
        node("NextLv", [rect((0, 1), None, (0, 1), (520, -30), (180, 80)), text("Lv2", 52, "#7CFC00", id=id + "Next")]),
        node("Progress", [rect((0, 0), None, (0, 0), (260, 60), (360, 36)), image("#00000099", "panel", raycast=False),
                          {"type": "Slider", "id": id + "Slider",
                           "fields": {"interactable": False, "fillRect": id + "Fill", "minValue": 0, "maxValue": 1}}], [
            node("Fill", [stretch(), image("#FFD700", "panel", raycast=False)], id=id + "Fill")]),
        node("Buy", [rect((1, 0.5), None, (1, 0.5), (-30, 0), (220, 120)), image("#2E8B57", "button", id=id + "BuyImage"),
                     {"type": "Button", "id": id + "Buy", "fields": {"targetGraphic": id + "BuyImage"}}], [
            node("Cost", [stretch(), text("100", 52, id=id + "Cost")])]),
    ], id=id)

def debug_panel():
    level_item = node("LevelItemTemplate", [rect(size=(290, 100)), image("#3C8CDC", "button"),
                                            {"type": "Button", "id": "levelItemButton"},
                                            {"type": "UIDebugLevelItem", "fields": {"m_btn": "levelItemButton",
                                                                                    "m_txt": "levelItemText"}}],
                      [label("", 40, id="levelItemText")], id="levelItem", active=False)
    levels = node("Levels", [rect((0.5, 1), None, (0.5, 1), (0, -20), (920, 560)),
                             {"type": "UIDebugLevel", "fields": {"m_levelParent": "levelList",
                                                                 "m_levelItem": {"object": "levelItem"},
                                                                 "m_curLevelName": "curLevelName"}}], [
        node("Caption", [rect((0, 1), None, (0, 1), (0, 0), (300, 80)), text("当前关卡", 44, align="MiddleLeft")]),
        node("Current", [rect((0, 1), None, (0, 1), (300, 0), (620, 80)),
                         text("", 44, "#FFD700", "MiddleLeft", id="curLevelName")]),
        node("LevelList", [rect((0, 1), None, (0, 1), (0, -100), (920, 440)),
                           {"type": "GridLayoutGroup", "fields": {"cellSize": [290, 100], "spacing": [25, 20],
                                                                  "columns": 3}}], id="levelList"),
        level_item,
    ])
    playing = node("Playing", [rect((0.5, 0), None, (0.5, 0), (0, 20), (920, 680)),
                               {"type": "UIDebugPlaying", "fields": {
                                   "m_winBtn": "debugWin", "m_loseBtn": "debugLose", "m_addCoinBtn": "debugCoin",
                                   "m_showInfoTog": "debugFps", "m_screenScaleTog": "debugLetterbox",
                                   "m_joystickTog": "debugStick", "m_screenW": 4, "m_screenH": 5}}], [
        button("Win", "胜利", rect((0, 1), None, (0, 1), (0, 0), (280, 100)), "#2E8B57", "debugWin", 44),
        button("Lose", "失败", rect((0, 1), None, (0, 1), (320, 0), (280, 100)), "#B22222", "debugLose", 44),
        button("AddCoin", "+1000金币", rect((0, 1), None, (0, 1), (640, 0), (280, 100)), "#DAA520", "debugCoin", 44),
        toggle("Fps", "帧率", (0, -160), "debugFps"),
        toggle("Letterbox", "4:5画面", (0, -280), "debugLetterbox"),
        toggle("Stick", "摇杆", (0, -400), "debugStick"),
    ])
    return node("DebugPanel", [rect(size=(960, 1320)), image("#000000CC", "panel")], [levels, playing],
                id="debugPanel")

def document(full):
    canvas_children = [
        joystick(),
        hud(with_forecast=full, with_areas=full),
        hit_flash(),
        panel("Prepare", "UIGamePrepare", [
            node("Hint", [rect(pos=(0, -200), size=(900, 100)), text("点击屏幕开始", 64)]),
            button("ShopButton", "商店", rect((1, 0), None, (1, 0), (-40, 340), (260, 120)), "#3C8CDC", "shopBtn", 52),
        ], extra_fields={"m_shopBtn": "shopBtn"}),
        panel("Playing", "UIGamePlaying", [
            dev_button("Win", "胜利", 300, "#2E8B57", "playWin"),
            dev_button("Lose", "失败", 190, "#B22222", "playLose"),
            dev_button("AddCoin", "+2000", 80, "#DAA520", "playAddCoin"),
            dev_button("ReduceCoin", "-500", -30, "#8B7500", "playReduceCoin"),
            # Where the debug button sits before play; the pause overlay listens to it.
            button("PauseButton", "暂停", rect((1, 1), None, (1, 1), (-30, -40), (180, 90)), "#555555", "pauseBtn", 44),
        ], extra_fields={"m_winBtn": "playWin", "m_loseBtn": "playLose", "m_addCoinBtn": "playAddCoin",
                         "m_reduceCoinBtn": "playReduceCoin"}),
        result_panel("Win", "UIGameWin", "胜利", "#FFD700", "NextButton", "下一关", "#2E8B57", "m_nextBtn", "nextBtn",
                     ("m_title", "m_nextCaption")),
        result_panel("Lose", "UIGameLose", "失败", "#FF5555", "RestartButton", "重新开始", "#B22222", "m_restartBtn",
                     "restartBtn"),
    ]
    if full:
        canvas_children.append(node("ShopOverlay", [rect((0.5, 1), None, (0.5, 1), (0, -180), (900, 340)),
                                                    {"type": "ShopUI"}], [shop_card("Card", "overlayCard")]))
    shop_root = [node("Title", [rect(pos=(0, 600), size=(900, 140)), text("枪械商店", 80, "#FFD700")]),
                 button("CloseButton", "关闭", rect(pos=(0, -500), size=(360, 130)), "#555555", "closeBtn", 56)]
    if full:
        shop_root.insert(1, shop_card("Card", "panelCard"))
    canvas_children += [
        panel("Shop", "UIGameShop", shop_root, [image("#000000AA", "panel")], {"m_closeBtn": "closeBtn"}),
        panel("DebugInfo", "UIDebugInfo", [
            node("Back", [stretch(), image("#00000066", "panel", raycast=False)]),
            node("Caption", [rect((0, 0), (0.4, 1), (0, 0.5), (10, 0), (0, 0)), text("FPS", 40, align="MiddleLeft")]),
            node("Value", [rect((0.4, 0), (1, 1), (0, 0.5), (0, 0), (0, 0)),
                           text("", 40, "#7CFC00", "MiddleLeft", id="fpsText")]),
        ], extra_fields={"m_fpsTxt": "fpsText"}),
        panel("Debug", "UIDebug", [
            button("DebugButton", "调试", rect((1, 1), None, (1, 1), (-30, -40), (180, 90)), "#555555", "debugBtn", 44),
            debug_panel(),
        ], extra_fields={"m_debugPanel": "debugPanel", "m_debugBtn": "debugBtn"}),
        # In front of everything: while paused nothing else may take a press.
        panel("Pause", "UIGamePause", [
            node("Title", [rect(pos=(0, 300), size=(900, 200)), text("暂停", 120, "#FFFFFF")]),
            button("ResumeButton", "继续", rect(pos=(0, 0), size=(420, 140)), "#2E8B57", "pauseResumeBtn", 56),
            button("RestartButton", "重新开始", rect(pos=(0, -200), size=(420, 140)), "#B22222", "pauseRestartBtn", 56),
        ], [image("#000000CC", "panel")], {"m_resumeBtn": "pauseResumeBtn", "m_restartBtn": "pauseRestartBtn",
                                            "m_pauseBtn": "pauseBtn"}),
    ]
    # The frame-rate readout sits under the coin counter.
    info = next(c for c in canvas_children if c["name"] == "DebugInfo")
    info["components"][0] = rect((0, 1), None, (0, 1), (30, -140), (320, 70))
    # A broken reference costs only the control that holds it, not the whole interface.
    return {"brokenReferences": "skip", "objects": [
        node("EventSystem", [{"type": "EventSystem"}]),
        node("Canvas", [rect(), {"type": "Canvas", "fields": {
            "renderMode": "ScreenSpaceOverlay", "sortingOrder": 10, "referenceResolution": [1080, 1920],
            # The whole portrait layout stays on screen in landscape windows too; on portrait
            # phones (9:16 and taller) this is the same as matching the width.
            "screenMatchMode": "Expand", "matchWidthOrHeight": 0}}], canvas_children),
    ]}

if __name__ == "__main__":
    full = "--without-gameplay" not in sys.argv
    with open("assets/scenes/GameUI.scene.json", "w", encoding="utf-8") as f:
        json.dump(document(full), f, ensure_ascii=False, indent=1)
        f.write("\n")
