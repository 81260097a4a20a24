#include "services/FacebookSDK.h"

#include <brelka/BuildSettings.h>

#include "diagnostics/Debugger.h"
#include "platform/core/World.h"
#include "services/ServiceIds.h"

namespace {
// The service stays initialised for the whole run, beyond any one adapter.
struct FacebookServiceState {
    bool initialized = false;
};
}  // namespace

void FacebookSDK::Init() {
    m_sdkID = brelka::settings::kFacebookAppId;
    FacebookServiceState& service = platform::World::Current().State<FacebookServiceState>();
    if (service.initialized) {
        m_client.Send("activateApp");
        return;
    }
    m_client.Send("init", {{"appIdSet", !m_sdkID.empty()},
                           {"clientToken", nullptr},
                           {"cookie", true},
                           {"logging", true},
                           {"status", true},
                           {"xfbml", false},
                           {"frictionlessRequests", true},
                           {"authResponse", nullptr},
                           {"locale", "en_US"}});
    // The local client has nothing to wait for: it completes at once, on the main thread.
    service.initialized = true;
    OnInitComplete();
}

void FacebookSDK::OnInitComplete() {
    BK::Debugger::LogDebug("[FacebookAnalytics] Init Completed! AppID = {0} ", MaskedServiceId(m_sdkID));
    m_client.Send("activateApp");
}
