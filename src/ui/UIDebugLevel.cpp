#include "ui/UIDebugLevel.h"

#include "data/DICT_LEVEL.h"
#include "flow/GameLevelManager.h"
#include "foundation/TransformHelper.h"
#include "platform/core/GameObject.h"

void UIDebugLevel::Start() {
    if (platform::Text* name = m_curLevelName.Get())
        if (GameLevelManager* levels = GameLevelManager::Instance())
            name->SetText(levels->GetCurLevelName());
    platform::Transform* parent = m_levelParent.Get();
    if (!parent)
        return;
    // The children leave at the end of this frame; the new buttons come after them.
    BK::TransformHelper::DestroyChildren(parent);
    for (const auto& [id, level] : DICT_LEVEL::Para()) {
        UIDebugLevelItem* item = platform::Instantiate(m_levelItem, parent);
        if (!item)
            continue;
        item->gameObject()->SetActive(true);  // the template itself may be kept hidden
        item->m_levelid = id;
        if (platform::Text* text = item->m_txt.Get())
            text->SetText(level && level->NAME ? *level->NAME : std::string());
    }
}
