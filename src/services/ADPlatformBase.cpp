#include "services/ADPlatformBase.h"

#include "diagnostics/Debugger.h"
#include "services/AdvertisingHepler.h"

ADPlatformBase::ADPlatformBase(ADPlatform platform) {
    if (const AdPlatformData* data = AdvertisingHepler::GetPlatformData(platform))
        m_platfromData = *data;
    else
        BK::Debugger::LogError("[Brelka] 没有填充平台信息：{0}", ToString(platform));
}
