/*
 * Connects debug buttons and switches to the systems they act on: the game controller for results,
 * the save record for coins, an event for the readout, and the scene's cameras and touch stick
 * directly. Start makes the connections, and a control left unassigned in the scene is skipped.
 */
#include "ui/UIDebugPlaying.h"

#include "data/GameConsts.h"
#include "events/EventManager.h"
#include "events/GameEvent.h"
#include "flow/GameController.h"
#include "input/JoyStick.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "save/GameSaver.h"
#include "ui/ButtonClick.h"

namespace {

template <class T>
void SubscribeChange(const platform::Handle<platform::Toggle>& toggle, T* obj, void (T::*method)(bool)) {
    // An empty toggle handle is accepted, which makes each switch optional.
    if (platform::Toggle* t = toggle.Get())
        t->onValueChanged.Add(platform::Delegate<void(bool)>::Bind(obj, method));
}

void ChangeState(EGameState state) {
    if (GameController* game = GameController::Instance())
        game->ChangeState(state);
}

}  // namespace

void UIDebugPlaying::Start() {
    SubscribeClick(m_winBtn, this, &UIDebugPlaying::OnGameWin);
    SubscribeClick(m_loseBtn, this, &UIDebugPlaying::OnGameLose);
    SubscribeClick(m_addCoinBtn, this, &UIDebugPlaying::OnAddCoin);
    SubscribeChange(m_showInfoTog, this, &UIDebugPlaying::OnShowInfo);
    SubscribeChange(m_screenScaleTog, this, &UIDebugPlaying::OnScreenScaleChanged);
    SubscribeChange(m_joystickTog, this, &UIDebugPlaying::OnJoyStickChanged);
    // The switch takes its first value from the stick, so it matches whether the stick is already
    // registered.
    if (platform::Toggle* toggle = m_joystickTog.Get())
        if (JoyStick* stick = world().FindObjectOfType<JoyStick>(true))
            toggle->SetIsOn(stick->Initialized());
}

void UIDebugPlaying::OnGameWin() {
    ChangeState(EGameState::GameWin);
}

void UIDebugPlaying::OnGameLose() {
    ChangeState(EGameState::GameLose);
}

void UIDebugPlaying::OnAddCoin() {
    // With no coin entry in the bag, the click does nothing.
    if (ObjItem* coins = GameSaver::Instance().Record().bag.GetItem(GameConsts::Coin))
        coins->Add(1000);
}

void UIDebugPlaying::OnShowInfo(bool check) {
    // The parameter must stay a bool, since UIDebugInfo::ToggleInfo ignores other types.
    if (EventManager* events = EventManager::Instance())
        events->TriggerEvent(GameEvent(EEventType::Debug_Info, check));
}

void UIDebugPlaying::OnScreenScaleChanged(bool /*check*/) {
    const platform::Screen& screen = world().screen();
    // Both values are divisors below.
    if (screen.height <= 0 || m_screenW == 0)
        return;
    // The band's height as a fraction of the screen. At 1080 x 1920 with 4 : 5, h = 5 * 0.5625 /
    // 4, about 0.703, and y is about 0.148, leaving equal bars above and below.
    const float h =
        m_screenH * (static_cast<float>(screen.width) / static_cast<float>(screen.height)) / m_screenW;
    const float y = (1 - h) * 0.5f;
    for (platform::Camera* camera : platform::Camera::allCameras(world())) {
        // Each camera flips by its own rect, so cameras that differ beforehand also differ
        // afterwards. Any rect other than the full one goes back to full.
        if (camera->rect == platform::Rect{0, 0, 1, 1})
            camera->rect = platform::Rect{0, y, 1, h};
        else
            camera->rect = platform::Rect{0, 0, 1, 1};
    }
}

void UIDebugPlaying::OnJoyStickChanged(bool isOn) {
    JoyStick* stick = world().FindObjectOfType<JoyStick>(true);
    if (!stick)
        return;
    if (isOn) {
        stick->Register();
    } else {
        stick->Cancel();
        stick->gameObject()->SetActive(false);
    }
}
