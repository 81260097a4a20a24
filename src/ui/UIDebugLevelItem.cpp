/*
 * A click stores the level id in the record before asking for the load, so the record changes even
 * without a level manager.
 */
#include "ui/UIDebugLevelItem.h"

#include "flow/GameLevelManager.h"
#include "save/GameSaver.h"
#include "ui/ButtonClick.h"

void UIDebugLevelItem::Start() {
    SubscribeClick(m_btn, this, &UIDebugLevelItem::OnLevelSelected);
}

void UIDebugLevelItem::OnLevelSelected() {
    GameSaver::Instance().Record().levels.currentLevelID = m_levelid;
    if (GameLevelManager* levels = GameLevelManager::Instance())
        levels->LoadLevel(m_levelid);
}
