#include "services/AdBackEnd.h"

#include <memory>

#include <brelka/BuildSettings.h>

#include "platform/core/World.h"
#include "services/Advertising.h"
#include "services/LocalAdNetwork.h"
#include "services/TumbixInterface.h"

namespace {
struct AdBackEndState {
    std::string choice = brelka::settings::kAdNetwork;
};
}  // namespace

const std::string& AdBackEnd::Choice() {
    return platform::World::Current().State<AdBackEndState>().choice;
}

bool AdBackEnd::IsKnown(const std::string& choice) {
    return choice == "bridge" || LocalAdNetwork::ParseMode(choice).has_value();
}

bool AdBackEnd::Choose(const std::string& choice) {
    if (!IsKnown(choice))
        return false;
    platform::World::Current().State<AdBackEndState>().choice = choice;
    return true;
}

void AdBackEnd::Install() {
    std::optional<LocalAdNetwork::Mode> mode = LocalAdNetwork::ParseMode(Choice());
    if (!mode) {
        TumbixInterface::Init();
        return;
    }
    if (Advertising* ads = Advertising::Instance())
        ads->SetSDK(std::make_shared<LocalAdNetwork>(*mode));
}
