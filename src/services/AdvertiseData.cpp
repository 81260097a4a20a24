#include "services/AdvertiseData.h"

void AdvertiseData::CallOnFinished() const {
    if (m_resCallback)
        m_resCallback(isSuccessed);
    else if (m_callBack)
        m_callBack();
}

void AdvertiseData::Reset() {
    m_resCallback = nullptr;
    m_callBack = nullptr;
    position.clear();
    isSuccessed = isFinished = isPlaying = false;
}
