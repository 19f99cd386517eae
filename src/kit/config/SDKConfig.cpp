/*
 * Owns the process-wide configuration and reads its base values from the settings.
 */
#include "kit/config/SDKConfig.h"

#include "kit/config/KitSettings.h"
#include "kit/config/SDKConfigImp.h"

namespace QorinSDK::Config {

namespace {
std::unique_ptr<SDKConfig>& Slot() {
    static std::unique_ptr<SDKConfig> instance;
    return instance;
}
}  // namespace

SDKConfig& SDKConfig::Instance() {
    if (!Slot())
        Slot() = std::make_unique<SDKConfigImp>();
    return *Slot();
}

// Destroys the current object and creates its successor at once, so references obtained earlier
// dangle.
void SDKConfig::Reset() {
    Slot() = std::make_unique<SDKConfigImp>();
}

std::string SDKConfig::Base(const char* member) {
    return KitString(std::string("kit.sdkConfig.") + member);
}

}  // namespace QorinSDK::Config
