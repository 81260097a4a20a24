#include "services/AdjustSDK.h"

#include <brelka/BuildSettings.h>

void AdjustSDK::Init() {
    m_sdkID = brelka::settings::kAdjustAppToken;
    // No scene of the game places the service's own start component, so the adapter starts it.
    m_client.Send("start", {{"appTokenSet", !m_sdkID.empty()},
                            {"environment", "production"},
                            {"allowSuppressLogLevel", true},
                            {"logLevel", "error"},
                            {"sendInBackground", true},
                            {"eventBuffering", true}});
}
