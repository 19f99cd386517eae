/*
 * Reads this game's own values from the settings, empty when unset.
 */
#include "kit/config/SDKConfigImp.h"

#include "kit/config/KitSettings.h"

std::string SDKConfigImp::Game(const char* member) {
    return QorinSDK::Config::KitString(std::string("kit.gameConfig.") + member);
}
