/*
 * Turns the path probe's results into text, rebuilt as a whole by Show instead of edited line by
 * line. Show runs when the probe announces a change, when a level starts or ends, and from Update
 * when the number of areas differs from the one last recorded. Until Attach has found a probe, the
 * text stays blank.
 */
#include "ui/UIAreaStatus.h"

#include <string>

#include "events/EventManager.h"
#include "gameplay/character/Character.h"
#include "gameplay/level/CameraController.h"
#include "gameplay/level/Core.h"
#include "gameplay/waves/EnemyManager.h"
#include "gameplay/zones/PathProbe.h"
#include "platform/core/World.h"

namespace {
// Attach and OnDestroy both build their delegate here, so the one removed matches the one added.
platform::Delegate<void()> ShowOf(UIAreaStatus* status) {
    return platform::Delegate<void()>::Bind(status, &UIAreaStatus::Show);
}
}  // namespace

void UIAreaStatus::Start() {
    if (EventManager* events = EventManager::Instance()) {
        events->AddListener(EEventType::Game_Playing, EventHandle::Bind(this, &UIAreaStatus::OnGamePlaying),
                            gameObject());
        for (EEventType over : {EEventType::Game_Win, EEventType::Game_Lose})
            events->AddListener(over, EventHandle::Bind(this, &UIAreaStatus::OnGameOver), gameObject());
    }
    Attach();
    Show();
}

bool UIAreaStatus::OnGamePlaying(const IEvent&) {
    over_ = false;
    Attach();
    Show();
    return true;
}

bool UIAreaStatus::OnGameOver(const IEvent&) {
    over_ = true;
    Show();
    return true;
}

void UIAreaStatus::Attach() {
    // Start and every Game_Playing event come through here; leaving early while a probe is held
    // keeps Show from being added to it twice.
    if (probe_)
        return;
    // Once per level start: the probe lives in the level's scene, not in this one.
    probe_ = world().FindObjectOfType<PathProbe>();
    if (PathProbe* probe = probe_.Get())
        probe->OnChanged.Add(ShowOf(this));
}

void UIAreaStatus::OnDestroy() {
    if (PathProbe* probe = probe_.Get())
        probe->OnChanged.Remove(ShowOf(this));
}

void UIAreaStatus::Update() {
    // Compares only the count; changes to a single area arrive through OnChanged. If the count
    // goes from 0 to 3, Show writes three lines and stores 3, and the next frame does nothing.
    if (PathProbe* probe = probe_.Get(); probe && probe->AreaCount() != shownAreas_)
        Show();
}

void UIAreaStatus::Show() {
    platform::Text* text = m_text.Get();
    if (!text)
        return;
    PathProbe* probe = probe_.Get();
    const Core* core = Core::Instance();
    if (!probe || (core && core->CanShot())) {
        // Recorded even though no lines are written, or Update would find a mismatch and call Show
        // every frame.
        shownAreas_ = probe ? probe->AreaCount() : -1;
        text->SetText("");
        ShowHint(false, false);
        return;
    }
    std::string lines;
    // With no areas this starts false, so an empty list never reads as sealed. Otherwise it starts
    // true and a single open area makes it false for the rest of the loop.
    bool sealed = probe->AreaCount() > 0;
    for (int i = 0; i < probe->AreaCount(); ++i) {
        if (i > 0)
            lines += '\n';
        lines += "区域" + std::to_string(i + 1) + (probe->IsSealed(i) ? " 已封堵" : " 畅通");
        sealed = sealed && probe->IsSealed(i);
    }
    shownAreas_ = probe->AreaCount();
    text->SetText(std::move(lines));
    ShowHint(!over_, sealed);
}

void UIAreaStatus::ShowHint(bool shown, bool sealed) {
    if (platform::GameObject* go = m_hintGo.Get())
        go->SetActive(shown);
    if (platform::Text* hint = m_hint.Get())
        hint->SetText(shown ? (sealed ? sealedHint : openHint) : std::string());
}
