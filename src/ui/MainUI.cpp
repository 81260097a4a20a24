#include "ui/MainUI.h"

#include <string>

#include "events/EventCenter.h"
#include "flow/GameLevelManager.h"
#include "gameplay/character/Character.h"
#include "gameplay/level/CameraController.h"
#include "gameplay/level/Core.h"
#include "gameplay/waves/EnemyManager.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "timing/TimerExtensions.h"

void MainUI::Awake() {
    Utility::EventCenter::Register<float>("CountDown",
                                          Utility::EventHandle<float>::Bind(this, &MainUI::CountDown));
    if (platform::Text* level = text_Level.Get())
        if (GameLevelManager* levels = GameLevelManager::Instance())
            level->SetText(levels->GetCurLevelName());
    if (platform::GameObject* go = countDownGo.Get())
        go->SetActive(false);
    if (platform::GameObject* go = waveGo.Get())
        go->SetActive(false);
}

void MainUI::OnDestroy() {
    Utility::EventCenter::UnRegister("CountDown");
}

void MainUI::CountDown(float time) {
    if (time <= 0.5f)
        return;
    const float total = time + 1;
    if (platform::GameObject* go = countDownGo.Get())
        go->SetActive(true);
    ShowForecast();
    ShowWave();
    // A countdown that starts while another runs replaces it.
    if (timer_)
        timer_->Kill();
    platform::Handle<MainUI> self(this);
    timer_ = Utility::StartTimer(
        *this, time,
        [self] {
            if (MainUI* ui = self.Get())
                if (platform::GameObject* go = ui->countDownGo.Get())
                    go->SetActive(false);
        },
        [self, total](float elapsed) {
            if (MainUI* ui = self.Get())
                if (platform::Text* text = ui->text_CountDown.Get())
                    text->SetText(std::to_string(static_cast<int>(total - elapsed)));
        });
}

void MainUI::ShowForecast() {
    platform::Text* forecast = text_Forecast.Get();
    if (!forecast)
        return;
    // The waves announce a countdown for the wave they are about to spawn.
    const Core* core = Core::Instance();
    const EnemyManager* waves = core ? core->EnemyManager() : nullptr;
    if (!waves || waves->IsEnd()) {
        forecast->SetText("");
        return;
    }
    const int index = waves->CurrentIndex();
    forecast->SetText(platform::Format("第{0}波 {1}个敌人", index + 1,
                                       waves->settings[static_cast<std::size_t>(index)].count));
}

void MainUI::ShowWave() {
    platform::Text* wave = text_Wave.Get();
    const Core* core = Core::Instance();
    const EnemyManager* waves = core ? core->EnemyManager() : nullptr;
    if (!wave || !waves || waves->IsEnd())
        return;
    wave->SetText(
        platform::Format("第{0}/{1}波", waves->CurrentIndex() + 1, static_cast<int>(waves->settings.size())));
    if (platform::GameObject* go = waveGo.Get())
        go->SetActive(true);
}
