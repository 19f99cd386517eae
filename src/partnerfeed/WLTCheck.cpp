/*
 * Logs one error for a package name of "test" and another for an unset game interface.
 */
#include "partnerfeed/WLTCheck.h"

#include "platform/core/Log.h"
#include "race/GameInterface.h"
#include "race/GameR.h"

void WLTCheck::Start() {
    if (GameR::packageName == "test")
        engine::Log::Error("Package Name Not Set");
    if (!GameInterface::gameInterface)
        engine::Log::Error("GameInterface Not Set");
}
